#!/usr/bin/env bash
# Fuzzes each reader of handset answers and fetched files with libFuzzer (clang, AddressSanitizer
# and UndefinedBehaviorSanitizer), starting from its seeds in tests/fuzz/seeds/<reader>/.
#   bash scripts/fuzz.sh [seconds per target, default 60] [target name ...]
# New inputs go to build-fuzz/corpus/<reader>/; a crash leaves its input in build-fuzz/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
      -DCORVANE_SANITIZE=address,undefined,fuzzer-no-link -DCORVANE_LIBFUZZER=ON \
      -DCORVANE_BUILD_APP=OFF -DCORVANE_BUILD_BENCH=OFF >/dev/null
targets=("$@")
if ((${#targets[@]} == 0)); then
  for f in tests/fuzz/fuzz_*.cpp; do targets+=("$(basename "$f" .cpp)"); done
fi
cmake --build build-fuzz -j "$(nproc)" --target "${targets[@]}"
for target in "${targets[@]}"; do
  reader=${target#fuzz_}
  mkdir -p "build-fuzz/corpus/$reader"
  echo "== $target: $seconds s"
  (cd build-fuzz && "bin/$target" -max_total_time="$seconds" -max_len=65536 \
      "corpus/$reader" "../tests/fuzz/seeds/$reader")
done
