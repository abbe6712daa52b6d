#!/usr/bin/env bash
# Fails when a source file differs from what clang-format-14 makes of it with the project's
# .clang-format: ./scripts/check-format.sh [SOURCE-ROOT]
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"
formatter=$(command -v clang-format-14 || true)
if [ -z "$formatter" ]; then
  echo "check-format: clang-format-14 is not installed (scripts/setup.sh installs it)" >&2
  exit 1
fi
# The layer checker's planted trees are fixtures of faulty sources, kept as they are.
mapfile -t files < <(git ls-files '*.cpp' '*.h' | grep -v '^tools/layer_check/planted')
"$formatter" --dry-run --Werror "${files[@]}"
echo "check-format: ${#files[@]} files formatted"
