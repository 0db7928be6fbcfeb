#!/usr/bin/env bash
# Runs the whole suite twice side by side on this machine, each run in its own build folder with
# twice as many test programs at once as there are cores, so that every test meets a loaded
# machine and a twin of itself. Builds first (as scripts/build.sh does, into build/ and
# build-twin/). Exits non-zero when either run had a failing test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
cmake -S . -B build-twin -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-twin -j "$(nproc)"
jobs=$(( 2 * $(nproc) ))
status=0
ctest --test-dir build --output-on-failure -j "$jobs" >build/test-twice.log 2>&1 &
first=$!
ctest --test-dir build-twin --output-on-failure -j "$jobs" >build-twin/test-twice.log 2>&1 &
second=$!
wait "$first" || status=1
wait "$second" || status=1
tail -n 20 build/test-twice.log build-twin/test-twice.log
exit "$status"
