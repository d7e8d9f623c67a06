#!/usr/bin/env bash
# Removes an install of Tumblet made with `cmake --install build --prefix PREFIX`.
#
# Usage: scripts/uninstall.sh [--build DIR] [PREFIX]
#
#   PREFIX   where it was installed (default: the build's CMAKE_INSTALL_PREFIX, where a plain
#            `cmake --install build` puts it)
#   --build  the build it was installed from (default: build, which scripts/run.sh makes)
#
# What goes is what that build installs under that prefix, worked out afresh by installing into
# a scratch folder: the build's install_manifest.txt names only its latest install, which the
# package tests' installs elsewhere overwrite. Then the game's own folders (those named tumblet)
# go once empty; shared ones such as share/applications stay. A file that a Debian package owns
# is left to apt, so that this never breaks an installed package.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

build=$root/build
prefix=
while [[ $# -gt 0 ]]; do
    case $1 in
        --build) build=${2:?--build needs a folder}; shift 2 ;;
        -h | --help) sed -n '2,/^set /{/^set /d;s/^# \{0,1\}//;p}' "$0"; exit 0 ;;
        -*) echo "uninstall.sh: unknown option $1 (see --help)" >&2; exit 2 ;;
        *) [[ -z $prefix ]] || { echo "uninstall.sh: one prefix only" >&2; exit 2; }
           prefix=$1; shift ;;
    esac
done
if [[ ! -f $build/cmake_install.cmake ]]; then
    echo "uninstall.sh: no build in $build; scripts/run.sh makes one" >&2
    exit 1
fi
if [[ -z $prefix ]]; then
    prefix=$(sed -n 's/^CMAKE_INSTALL_PREFIX:PATH=//p' "$build/CMakeCache.txt")
fi
prefix=$(realpath -m -- "$prefix")

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
DESTDIR=$stage cmake --install "$build" --prefix "$prefix" >/dev/null
installed=$stage$prefix

owner() {
    command -v dpkg-query >/dev/null && dpkg-query --search -- "$1" 2>/dev/null | cut -d: -f1
}

left=0
while IFS= read -r -d '' path; do
    target=$prefix/${path#./}
    [[ -e $target || -L $target ]] || continue
    package=$(owner "$target" || true)
    if [[ -n $package ]]; then
        echo "kept $target: it belongs to the Debian package $package (apt remove $package)" >&2
        left=1
        continue
    fi
    rm -f -- "$target"
    echo "removed $target"
done < <(cd "$installed" && find . ! -type d -print0 | LC_ALL=C sort -z)

# Deepest first, so that a folder inside another of the game's goes before it.
while IFS= read -r -d '' path; do
    target=$prefix/${path#./}
    if [[ -d $target ]] && rmdir -- "$target" 2>/dev/null; then
        echo "removed $target/"
    fi
done < <(cd "$installed" && find . -depth -type d -name tumblet -print0)
exit "$left"
