#!/usr/bin/env bash
# Installs the Debian packages Ferrule needs, when they are missing:
#   scripts/setup.sh run   what building and running the programs needs (./run.sh);
#   scripts/setup.sh       that and what the tests, the sanitizer and fuzz builds and the package
#                          checks need (./test.sh).
set -euo pipefail
run_packages=(cmake ninja-build g++ make git qt6-base-dev libgl-dev libsimpleini-dev libtomlplusplus-dev nlohmann-json3-dev
              libxcb1-dev fonts-liberation)
test_packages=(libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth clang-format-14 poppler-utils
               clang libclang-rt-14-dev
               python3-junitparser python3-jsonschema at-spi2-core python3-pyatspi dbus-x11 dbus-daemon
               dpkg-dev fakeroot file lintian desktop-file-utils appstream man-db)
packages=("${run_packages[@]}")
if [ "${1:-test}" != run ]; then
  packages+=("${test_packages[@]}")
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
