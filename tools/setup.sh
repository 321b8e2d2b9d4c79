#!/bin/bash
# Installs what is missing on a Debian 12 machine, builds Tarnwick, then
# either lays out its installation folder in ./install and starts the program
# ("run", the default) or runs every test headless ("test"), or makes a
# release build in ./build-release and writes a Debian package into ./dist
# ("package").
set -euo pipefail
cd "$(dirname "$0")/.."

mode="${1:-run}"
packages="cmake g++ make pkg-config libwxgtk3.2-dev libgtk-3-dev libgtest-dev nlohmann-json3-dev
          ffmpeg mplayer fonts-dejavu-core xvfb xauth"
case "$mode" in
# the validators of the desktop entry and its metadata, and ImageMagick's
# import for the screenshots the window tests take; xdotool drives the real program as a user would
# the package test makes the Debian package (dpkg-shlibdeps reads its libraries)
test) packages="$packages desktop-file-utils appstream imagemagick xdotool dpkg-dev file" ;;
# the library dependencies of the package are read by dpkg-shlibdeps
package) packages="$packages dpkg-dev file" ;;
esac
missing=""
for p in $packages; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing="$missing $p"
done
if [ -n "$missing" ]; then
    sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends $missing
fi

if [ "$mode" = package ]; then
    # A build folder of its own, so it never disturbs the everyday build.
    cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release -DTARNWICK_PACKAGE=ON -DBUILD_TESTING=OFF
    cmake --build build-release -j"$(nproc)"
    rm -f dist/tarnwick_*.deb
    (cd build-release && cpack)
    ls -l dist/tarnwick_*.deb
    exit 0
fi

# Only a build that is started from here goes into the user's menu; a test
# run leaves the home folder alone.
desktop_dir=""
if [ "$mode" = run ] && [ -n "${HOME:-}" ]; then
    desktop_dir="$HOME/.local/share/applications"
fi
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARNWICK_DESKTOP_DIR="$desktop_dir"
cmake --build build -j"$(nproc)"
cmake --install build --prefix "$PWD/install"

case "$mode" in
run)
    exec ./install/tarnwick
    ;;
test)
    cd build
    # -noreset: an X server resets when its last client leaves, and a test
    # that connects during that moment finds no display. Tests start and end
    # all the time, so the server must stay up between them.
    exec xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" env GDK_BACKEND=x11 \
        ctest --output-on-failure -j2 --timeout 600
    ;;
*)
    echo "usage: $0 [run|test|package]" >&2
    exit 2
    ;;
esac
