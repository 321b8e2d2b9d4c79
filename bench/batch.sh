#!/bin/bash
# Builds and runs the batch benchmark headless (Convert all against direct
# FFmpeg runs, sequential and pooled): bash bench/batch.sh [audio|video]
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
cmake --build build-bench --target bench_batch -j"$(nproc)" > /dev/null
# The number of jobs is written while measuring: keep the user's own setting.
config=$(mktemp -d)
trap 'rm -rf "$config"' EXIT
uptime
XDG_CONFIG_HOME="$config" xvfb-run -a -s "-screen 0 1280x1024x24" env GDK_BACKEND=x11 ./build-bench/tests/bench_batch "${1:-}"
uptime
