#!/usr/bin/env bash
# Sets up, builds and starts the Ferrule workbench: ./run.sh [FILE]
# ./run.sh --web [--port N] builds the web edition instead and serves it on 127.0.0.1 (port 8080).
set -euo pipefail
cd "$(dirname "$0")"
if [ "${1:-}" = "--web" ]; then
  exec ./scripts/serve-web.sh "${@:2}"
fi
./scripts/setup.sh run
export CMAKE_GENERATOR=${CMAKE_GENERATOR:-Ninja} # for a new build folder; an existing one keeps its own
# Only the programs: no tests, benchmarks or fuzzers (./test.sh builds those).
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DFERRULE_BENCH=OFF -DFERRULE_FUZZ=OFF -DFERRULE_WEB=OFF >/dev/null
cmake --build build -j"$(nproc)"
if [ -x build/app/ferrule ]; then
  exec build/app/ferrule "$@"
else
  echo "The workbench window is not built yet; build/app/ferrule-cli is available."
fi
