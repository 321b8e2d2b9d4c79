#!/bin/bash
# Installs what is missing on a Debian 12 machine, builds Tarnwick, lays out
# its installation folder in ./install, then either starts the program
# ("run", the default) or runs every test headless ("test").
set -euo pipefail
cd "$(dirname "$0")/.."

packages="cmake g++ make pkg-config libwxgtk3.2-dev libgtk-3-dev libgtest-dev
          ffmpeg mplayer fonts-dejavu-core xvfb xauth imagemagick"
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

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$(nproc)"
cmake --install build --prefix "$PWD/install"

case "${1:-run}" in
run)
    exec ./install/tarnwick
    ;;
test)
    cd build
    exec xvfb-run -a -s "-screen 0 1280x1024x24" env GDK_BACKEND=x11 \
        ctest --output-on-failure -j2 --timeout 600
    ;;
*)
    echo "usage: $0 [run|test]" >&2
    exit 2
    ;;
esac
