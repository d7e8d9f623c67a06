#!/usr/bin/env bash
# Installs the Debian packages the game needs to build and run, and with --test those its
# tests and benchmarks need too. Asks apt only for what is missing.
set -euo pipefail

packages=(build-essential cmake ninja-build pkg-config qt6-base-dev libgl-dev libxcb1-dev
          libfontconfig-dev fonts-dejavu-core)
if [[ "${1:-}" == "--test" ]]; then
    packages+=(googletest libgtest-dev libbenchmark-dev python3
               # the X and Wayland sessions the tests drive the game in
               xvfb xdotool imagemagick x11-utils openbox wmctrl weston qt6-wayland
               # the GTK platform theme, which a GNOME or Xfce session has Qt load
               qt6-gtk-platformtheme
               # the accessibility bus and the client library screen readers read it with
               dbus at-spi2-core python3-pyatspi
               # a real screen reader and the speech server it talks to (its test writes the
               # speech to a file through the server's generic module, so no voice is needed)
               orca speech-dispatcher
               # the fuzzer and the sanitizers' runtime
               clang libclang-rt-14-dev clang-format
               # the desktop files, the manual page (man reads it), the tarball and the packages
               desktop-file-utils appstream lintian dpkg-dev file groff-base man-db git
               # the source package's build, and hardening-check (in devscripts)
               debhelper devscripts
               # the peer game the benchmarks compare with, and their X helpers' headers
               sgt-puzzles libx11-dev libxtst-dev
               # the start-up benchmark's desktop session: its other clients, GNOME's peer game
               x11-apps lightsoff)
fi

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

as_root=()
if [[ $(id -u) -ne 0 ]]; then
    if ! command -v sudo >/dev/null; then
        echo "Missing packages: ${missing[*]}; install them as root (apt-get install ...)," \
             "or install sudo, then run this again." >&2
        exit 1
    fi
    as_root=(sudo)
fi
echo "Installing: ${missing[*]}"
"${as_root[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq --no-install-recommends \
    "${missing[@]}"
