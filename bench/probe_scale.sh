#!/bin/bash
# Builds and runs the scale benchmark for adding many files, headless, with
# the usual limit of 1024 open files:
#   bash bench/probe_scale.sh [files, default 1000] [rounds, default 3] [folder]
# With "folder" the files lie in a tree of sub-folders added through
# "Add folder..." (bash bench/probe_scale.sh 3000 3 folder).
set -euo pipefail
cd "$(dirname "$0")/.."
launcher=()
command -v ccache > /dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" > /dev/null
cmake --build build-bench --target bench_probe_scale -j2 > /dev/null
ulimit -n 1024
xvfb-run -a -s "-screen 0 1280x1024x24" env GDK_BACKEND=x11 ./build-bench/tests/bench_probe_scale "${1:-1000}" "${2:-3}" ${3:+"$3"}
