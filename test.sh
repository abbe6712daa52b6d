#!/usr/bin/env bash
# Sets up, builds and runs every test headless; exits non-zero on any failure.
#   1. the normal build: every test, GUI ones on Qt's offscreen platform, and the web edition's
#      (the node batch tool against the native one, the page's modules, the page in chromium);
#   2. the core and batch-tool tests again under AddressSanitizer + UndefinedBehaviorSanitizer;
#   3. a short fuzz run of each libFuzzer target over its seed corpus.
# FERRULE_QUICK=1 runs step 1 only.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/setup.sh
./scripts/setup-web.sh
export CMAKE_GENERATOR=${CMAKE_GENERATOR:-Ninja} # for a new build folder; an existing one keeps its own
export QT_QPA_PLATFORM=offscreen
jobs=$(nproc)

echo "== Build and test"
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=ON -DFERRULE_BENCH=ON -DFERRULE_WEB=ON >/dev/null
cmake --build build -j"$jobs"
ctest --test-dir build --output-on-failure -j"$jobs"

[ "${FERRULE_QUICK:-0}" = 1 ] && exit 0

echo "== Core and batch-tool tests under AddressSanitizer + UndefinedBehaviorSanitizer"
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFERRULE_GUI=OFF -DFERRULE_BENCH=OFF \
      -DFERRULE_SANITIZE=ON >/dev/null
cmake --build build-asan -j"$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-asan --output-on-failure -j"$jobs"

echo "== Fuzz smoke run"
CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFERRULE_GUI=OFF \
      -DFERRULE_BENCH=OFF -DFERRULE_FUZZ=ON >/dev/null
cmake --build build-fuzz -j"$jobs" --target fuzz_assemble fuzz_execute fuzz_settings fuzz_lab
for target in assemble execute settings lab; do
  scratch=$(mktemp -d)
  build-fuzz/fuzz/fuzz_$target "$scratch" fuzz/corpus/$target -max_total_time=10 -print_final_stats=0 \
    >"$scratch.log" 2>&1 || { cat "$scratch.log"; exit 1; }
  echo "fuzz_$target: $(grep -E '^(#[0-9]+|Done)' "$scratch.log" | tail -1)"
  rm -rf "$scratch" "$scratch.log"
done
echo "All test passes done."
