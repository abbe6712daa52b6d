#!/usr/bin/env bash
# Installs the Debian packages Ferrule needs to build, test and run, when they are missing.
set -euo pipefail
packages=(cmake g++ make git qt6-base-dev libgl-dev libgtest-dev libgmock-dev libbenchmark-dev
          libsimpleini-dev libtomlplusplus-dev nlohmann-json3-dev libxcb1-dev fonts-liberation xvfb xauth
          clang-format-14 poppler-utils python3-junitparser python3-jsonschema at-spi2-core python3-pyatspi
          dbus-x11 dbus-daemon)
if [ "${FERRULE_SANITIZE_DEPS:-1}" = 1 ]; then
  packages+=(clang libclang-rt-14-dev)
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
