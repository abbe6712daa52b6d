#!/usr/bin/env bash
# Sets up, builds and starts the Ferrule workbench: ./run.sh [FILE]
set -euo pipefail
cd "$(dirname "$0")"
./scripts/setup.sh run
export CMAKE_GENERATOR=${CMAKE_GENERATOR:-Ninja} # for a new build folder; an existing one keeps its own
# Only the programs: no tests, benchmarks or fuzzers (./test.sh builds those).
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DFERRULE_BENCH=OFF -DFERRULE_FUZZ=OFF >/dev/null
cmake --build build -j"$(nproc)"
if [ -x build/app/ferrule ]; then
  exec build/app/ferrule "$@"
else
  echo "The workbench window is not built yet; build/app/ferrule-cli is available."
fi
