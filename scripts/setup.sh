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
"$(dirname "$0")/install-packages.sh" "${packages[@]}"
