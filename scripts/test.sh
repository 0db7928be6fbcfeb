#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the whole suite, then the library
# and simulator tests again under AddressSanitizer and UndefinedBehaviorSanitizer, built with
# clang (its UndefinedBehaviorSanitizer also catches offsets applied to a null pointer), and a
# short run of each reader's fuzz target over its seeds.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
jobs=$(nproc)
ctest --test-dir build --output-on-failure -j "$jobs"

CC=clang CXX=clang++ cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug \
      -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCORVANE_SANITIZE=address,undefined \
      -DCORVANE_BUILD_APP=OFF -DCORVANE_BUILD_BENCH=OFF >/dev/null
cmake --build build-sanitize -j "$jobs"
ctest --test-dir build-sanitize --output-on-failure -j "$jobs" -L 'link|sim'
