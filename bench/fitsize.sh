#!/bin/bash
# Builds and runs the target-size benchmark headless:
#   bash bench/fitsize.sh
# Six generated 8-second clips at 480x270, each fitted to 1 MB and 0.4 MB;
# per conversion: target, size reached, passes, time, and one plain pass at
# the same bitrate (its time and where its size lands).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
cmake --build build-bench --target bench_fitsize -j"$(nproc)" > /dev/null
xvfb-run -a -s "-screen 0 1280x1024x24" env GDK_BACKEND=x11 ./build-bench/tests/bench_fitsize
