#!/usr/bin/env bash
# Writes the upstream tarball tumblet_<version>.orig.tar.gz of a commit, for the Debian source
# package and any other packager.
#
# Usage: scripts/make-tarball.sh [--output DIR] [--unpack] [COMMIT | --worktree]
#
#   COMMIT      the commit to pack (default HEAD); its debian/changelog gives the version,
#               without the Debian revision.
#   --output    where the tarball goes (default: the folder that holds this source tree, where
#               dpkg-source looks for it).
#   --unpack    also unpack it there as tumblet-<version>/ with the commit's debian/ added: the
#               tree dpkg-buildpackage builds in. An existing folder of that name is refused.
#   --worktree  packs the working tree as it is instead of a commit: the files git tracks or
#               would track (what .gitignore leaves out stays out), changed ones as they are
#               now. For tests of uncommitted work; a release is always packed from a commit.
#
# The tarball holds the whole tree under tumblet-<version>/ except debian/, which the Debian
# packaging brings itself (dpkg-source puts it in the .debian.tar.xz). Packed from a commit, its
# bytes depend on that commit alone, so packing again gives the same file; a different file of
# the same name is never overwritten, since an orig tarball must not change once published.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

output=$(dirname "$root")
unpack=false
worktree=false
commit=
while [[ $# -gt 0 ]]; do
    case $1 in
        --output) output=${2:?--output needs a folder}; shift 2 ;;
        --unpack) unpack=true; shift ;;
        --worktree) worktree=true; shift ;;
        -h | --help) sed -n '2,/^set /{/^set /d;s/^# \{0,1\}//;p}' "$0"; exit 0 ;;
        -*) echo "make-tarball.sh: unknown option $1 (see --help)" >&2; exit 2 ;;
        *) [[ -z $commit ]] || { echo "make-tarball.sh: one commit only" >&2; exit 2; }
           commit=$1; shift ;;
    esac
done
if $worktree && [[ -n $commit ]]; then
    echo "make-tarball.sh: give a commit or --worktree, not both" >&2
    exit 2
fi
commit=${commit:-HEAD}
cd "$root"
git rev-parse --is-inside-work-tree >/dev/null 2>&1 || {
    echo "make-tarball.sh: $root is no git checkout; the tarball is made from one" >&2
    exit 1
}

# A file of the commit, or of the working tree with --worktree.
show() {
    if $worktree; then cat "$1"; else git show "$commit:$1"; fi
}

# The changelog's first line names the release: "tumblet (0.6a-1) unstable; ...". The upstream
# version drops an epoch and the Debian revision after the last hyphen.
full=$(show debian/changelog | sed -n '1s/^tumblet (\([^)]*\)).*/\1/p')
if [[ $full != *-* ]]; then
    echo "make-tarball.sh: debian/changelog's first line names no version with a Debian" \
         "revision (${full:-none})" >&2
    exit 1
fi
version=${full#*:}
version=${version%-*}
# The title bar's version comes from CMake: a tarball whose two versions differ is no release.
release=$(show packaging/CMakeLists.txt | sed -n 's/^set(TUMBLET_RELEASE \([^)]*\))$/\1/p')
if [[ $release != "$version" ]]; then
    echo "make-tarball.sh: debian/changelog says $version, packaging/CMakeLists.txt's" \
         "TUMBLET_RELEASE says ${release:-nothing}" >&2
    exit 1
fi

name=tumblet_$version.orig.tar.gz
folder=tumblet-$version
mkdir -p "$output"
output=$(cd "$output" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

if $worktree; then
    # What `git archive` would pack if the working tree were committed now. Files are stored
    # with git's modes (0644, or 0755 where executable), owned by root, in name order, and with
    # HEAD's time, so the result does not depend on the umask, the user or the clock.
    git ls-files -z --cached --others --exclude-standard -- . ':!debian' |
        while IFS= read -r -d '' file; do
            [[ -f $file ]] && printf '%s\0' "$file"  # tracked but deleted: left out
        done | LC_ALL=C sort -z >"$work/files"
    stamp=$(git log -1 --format=%ct HEAD 2>/dev/null || date +%s)
    tar --create --no-recursion --sort=name --owner=0 --group=0 --numeric-owner \
        --mode='u+rw,go+r,go-w' --mtime="@$stamp" --transform="s,^,$folder/," \
        --null --files-from="$work/files" | gzip -n -9 >"$work/$name"
else
    git -c tar.umask=022 archive --format=tar --prefix="$folder/" "$commit" -- . ':!debian' |
        gzip -n -9 >"$work/$name"
fi

if [[ -e $output/$name ]]; then
    if cmp -s "$output/$name" "$work/$name"; then
        echo "$output/$name: already there, the same bytes"
    else
        echo "make-tarball.sh: $output/$name exists with other contents; an orig tarball" \
             "must not change once made: remove it first if you mean to replace it" >&2
        exit 1
    fi
else
    mv "$work/$name" "$output/$name"
    echo "$output/$name"
fi

if $unpack; then
    if [[ -e $output/$folder ]]; then
        echo "make-tarball.sh: $output/$folder exists; remove it to unpack afresh" >&2
        exit 1
    fi
    tar -xzf "$output/$name" -C "$work"
    if $worktree; then
        git ls-files -z --cached --others --exclude-standard -- debian |
            while IFS= read -r -d '' file; do
                [[ -f $file ]] && printf '%s\0' "$file"
            done | tar --create --no-recursion --null --files-from=- | tar -x -C "$work/$folder"
    else
        git archive --format=tar "$commit" -- debian | tar -x -C "$work/$folder"
    fi
    mv "$work/$folder" "$output/$folder"
    echo "$output/$folder"
fi
