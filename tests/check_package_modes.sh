#!/bin/bash
# Makes the Debian package under umask 000 from the program already built and
# checks that every entry has the modes a package must have whatever the
# packager's umask: folders 0755, files 0644, the program 0755, links as
# links, everything owned by root.
# Usage: check_package_modes.sh <source folder> <built program>
set -euo pipefail
src=$1
program=$2
for tool in cpack dpkg-deb dpkg-shlibdeps; do
    command -v "$tool" >/dev/null || { echo "no $tool: skipped"; exit 77; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
umask 000
cmake -S "$src" -B "$work/build" -DCMAKE_BUILD_TYPE=Release -DTARNWICK_PACKAGE=ON -DBUILD_TESTING=OFF \
    -DTARNWICK_PREBUILT="$program" -DTARNWICK_PACKAGE_DIR="$work/dist" >"$work/configure.log"
(cd "$work/build" && cpack >"$work/cpack.log") || { cat "$work/cpack.log"; exit 1; }
deb=$(ls "$work"/dist/tarnwick_*.deb)
dpkg-deb -c "$deb" >"$work/contents"
bad=0
while read -r mode owner _ _ _ path rest; do
    case "$mode" in
    d*) want=drwxr-xr-x ;;
    l*) want=lrwxrwxrwx ;;
    *) if [ "$path" = ./opt/tarnwick/tarnwick ]; then want=-rwxr-xr-x; else want=-rw-r--r--; fi ;;
    esac
    if [ "$mode" != "$want" ] || [ "$owner" != root/root ]; then
        echo "wrong: $mode $owner $path (want $want root/root)"
        bad=1
    fi
done <"$work/contents"
grep -q ' ./opt/tarnwick/conv/ffmpeg -> ' "$work/contents" || { echo "no conv/ffmpeg in the package"; bad=1; }
exit $bad
