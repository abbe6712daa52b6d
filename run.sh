#!/usr/bin/env bash
# Sets up, builds and starts the Ferrule workbench: ./run.sh [FILE]
set -euo pipefail
cd "$(dirname "$0")"
FERRULE_SANITIZE_DEPS=0 ./scripts/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j"$(nproc)"
if [ -x build/app/ferrule ]; then
  exec build/app/ferrule "$@"
else
  echo "The workbench window is not built yet; build/app/ferrule-cli is available."
fi
