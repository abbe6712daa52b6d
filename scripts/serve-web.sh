#!/usr/bin/env bash
# Installs what the web edition needs, builds it and serves build/web on 127.0.0.1:
#   scripts/serve-web.sh [--port N]     (port 8080 unless told)
set -euo pipefail
cd "$(dirname "$0")/.."
port=8080
while [ $# -gt 0 ]; do
  case "$1" in
    --port) port="${2:?--port needs a number}"; shift 2 ;;
    *) echo "usage: ./run.sh --web [--port N]" >&2; exit 2 ;;
  esac
done
case "$port" in ''|*[!0-9]*) echo "usage: ./run.sh --web [--port N]" >&2; exit 2 ;; esac
./scripts/setup.sh
./scripts/setup-web.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j"$(nproc)" --target web
echo "Ferrule's web edition: http://127.0.0.1:$port/  (Ctrl+C stops the server)"
exec python3 -m http.server --bind 127.0.0.1 --directory build/web "$port"
