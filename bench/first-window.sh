#!/usr/bin/env bash
# Times the first window: from the start of ./run.sh in a fresh clone (packages already installed,
# no compiler cache) to the main window mapped on a virtual X screen. By hand:
#   bench/first-window.sh REPO-OR-URL [REV] [CPUS]     e.g. bench/first-window.sh . main 0,1
# Prints the seconds; repeat it and take the median.
set -euo pipefail
repo=$1
rev=${2:-HEAD}
cpus=${3:-0-$(($(nproc --all) - 1))}
scratch=$(mktemp -d)
trap 'kill "$app" "$xvfb" 2>/dev/null || true; rm -rf "$scratch"' EXIT
git clone -q "$repo" "$scratch/ferrule"
git -C "$scratch/ferrule" checkout -q "$rev"
display=:$((100 + RANDOM % 800))
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
sleep 1
cd "$scratch/ferrule"
start=$(date +%s.%N)
DISPLAY=$display CCACHE_DISABLE=1 taskset -c "$cpus" ./run.sh >"$scratch/run.log" 2>&1 &
app=$!
until DISPLAY=$display xwininfo -root -tree 2>/dev/null | grep -q '"Untitled"'; do
  kill -0 "$app" 2>/dev/null || { cat "$scratch/run.log" >&2; exit 1; }
  sleep 0.2
done
end=$(date +%s.%N)
echo "$end - $start" | bc
