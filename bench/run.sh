#!/bin/bash
# Builds and runs the conversion benchmark headless:
#   bash bench/run.sh [rounds] [picture size, default 1280x720]
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
cmake --build build-bench --target bench_convert -j"$(nproc)" > /dev/null
xvfb-run -a -s "-screen 0 1280x1024x24" env GDK_BACKEND=x11 ./build-bench/tests/bench_convert "${1:-5}" "${2:-1280x720}"
