#!/usr/bin/env bash
# The workbench as a screen reader sees it, through the accessibility bus: the workbench runs on
# its own Xvfb display and D-Bus session, and accessibility_bus_test.py drives it over AT-SPI.
# Exits 77 (ctest: skipped) with the reason when Xvfb, D-Bus, AT-SPI or pyatspi is missing or the
# bus cannot start; any other non-zero status is a failure.
#   accessibility_bus_test.sh <ferrule executable>
set -uo pipefail
ferrule=$1
here=$(cd "$(dirname "$0")" && pwd)
python=/usr/bin/python3

skip() { echo "SKIPPED: $*" >&2; exit 77; }
command -v Xvfb >/dev/null || skip "Xvfb is not installed (scripts/setup.sh installs xvfb)"
command -v dbus-run-session >/dev/null || skip "dbus-run-session is not installed (dbus-daemon)"
[ -x /usr/libexec/at-spi-bus-launcher ] || skip "at-spi2-core is not installed"
"$python" -c 'import pyatspi' 2>/dev/null || skip "python3-pyatspi is not installed"

scratch=$(mktemp -d)
trap 'kill "${xpid:-}" 2>/dev/null; rm -rf "$scratch"' EXIT
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$scratch/display" >"$scratch/xvfb.log" 2>&1 &
xpid=$!
for _ in $(seq 50); do [ -s "$scratch/display" ] && break; sleep 0.1; done
[ -s "$scratch/display" ] || skip "Xvfb did not start: $(cat "$scratch/xvfb.log")"
export DISPLAY=":$(cat "$scratch/display")"

export QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1 NO_AT_BRIDGE=0
cd "$scratch" || exit 1
printf 'MOV AL,84\r\nOUT 01\r\nEND\r\n' >lights.asm
dbus-run-session -- "$python" "$here/accessibility_bus_test.py" "$ferrule" "$scratch/lights.asm"
