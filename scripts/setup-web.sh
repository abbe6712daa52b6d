#!/usr/bin/env bash
# Installs what the web edition needs, when it is missing: Debian's emscripten (with node-acorn for
# its optimiser), Debian's chromium for the browser tests, and the npm packages of web/package-lock.json.
# Nothing here downloads a browser or a toolchain of its own.
set -euo pipefail
cd "$(dirname "$0")/.."
packages=(emscripten node-acorn binaryen chromium python3)
scripts/install-packages.sh "${packages[@]}"
# The page's npm packages, exactly as the lock file says; puppeteer-core never fetches a browser.
if [ ! -d web/node_modules ] || [ web/package-lock.json -nt web/node_modules/.package-lock.json ]; then
  (cd web && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
fi
