#!/bin/bash
# Validates the packaged desktop entry and its software-centre metadata with
# the desktop's own checkers, and checks that neither points into the folder
# it was built in. Exit 77 (skipped) when neither checker is installed.
#   check_desktop_files.sh ENTRY.desktop METAINFO.xml BUILD_DIR SOURCE_DIR
set -u
entry=$1 metainfo=$2 build=$3 source=$4
failed=0 ran=0

fail() { echo "FAIL: $*"; failed=1; }

for f in "$entry" "$metainfo"; do
    [ -s "$f" ] || { fail "$f is missing or empty"; continue; }
    if grep -n -e "@[A-Z_]*@" -e "$build" -e "$source" "$f"; then
        fail "$f keeps a placeholder or a path of this build"
    fi
done
# The menu starts the program from the PATH and finds the icon in the theme.
grep -qx "Exec=tarnwick %F" "$entry" || fail "the entry does not start tarnwick from the PATH with the chosen files"

# "Open With" offers the program for every kind it accepts: each media type
# the desktop's type database gives an accepted extension is named.
types=$(sed -n 's/^MimeType=//p' "$entry")
[ -n "$types" ] || fail "the entry names no media types"
extensions=$(sed -n '/kAcceptedExtensions\[\] = {/,/};/p' "$source/mainwin/FileList.cpp" | grep -o '"[a-z0-9]*"' | tr -d '"')
[ -n "$extensions" ] || fail "no accepted extensions found in mainwin/FileList.cpp"
if [ -r /usr/share/mime/globs2 ]; then
    for ext in $extensions; do
        for type in $(grep -i ":\*\.$ext\$" /usr/share/mime/globs2 | cut -d: -f2 | grep -v '^text/'); do
            case ";$types" in
                *";$type;"*) ;;
                *) fail "*.$ext is $type, which the entry does not name" ;;
            esac
        done
    done
fi
grep -qx "Icon=tarnwick" "$entry" || fail "the entry does not name the themed icon"
grep -q "<launchable type=\"desktop-id\">$(basename "$entry")</launchable>" "$metainfo" \
    || fail "the metadata does not launch $(basename "$entry")"

if command -v desktop-file-validate >/dev/null; then
    ran=1
    echo "desktop-file-validate $entry"
    out=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate failed"
    # It exits 0 on hints and warnings too: any line it prints is a finding.
    [ -z "$out" ] || { echo "$out"; fail "desktop-file-validate reported findings"; }
fi
if command -v appstreamcli >/dev/null; then
    ran=1
    echo "appstreamcli validate --no-net $metainfo"
    appstreamcli validate --no-net "$metainfo" || fail "appstreamcli validate failed"
fi

[ "$failed" -eq 0 ] || exit 1
[ "$ran" -eq 1 ] || { echo "neither desktop-file-validate nor appstreamcli is installed"; exit 77; }
echo "desktop entry and metadata valid"
