#!/bin/bash
# Soak run of the workbench at a 2 ms CPU clock with every window shown: the main window, the RAM
# window, the VDU and the five device windows, all placed side by side on a virtual screen.
#
#   bench/soak/soak.sh [MINUTES] [BUILD_DIR] [OUT_DIR]      (defaults: 10, ./build, /tmp/soak-results)
#
# Two runs side by side, each on its own Xvfb display:
#  - the ferrule program itself, driven by xdotool (F9, and Esc at the end). Its resident memory
#    (VmRSS, VmHWM) and CPU time are read from /proc once a minute; a screenshot of its register lines
#    is taken at minute 1 and at the last minute, so the loop count that soak.asm keeps in CL:DL can
#    be read off them (30 instructions a loop, 2 more each 256 loops).
#  - soak_run (bench/soak/SoakRun.cpp): the same windows built the same way, which prints the
#    instructions of each minute from the CPU clock ticks and from the program's loop count, with
#    VmRSS and VmHWM.
# Both read their settings from a scratch directory: CPU_Clock Interval 2, OneWindowAtATime Show 0
# (so every OUT and VDU store opens its window and none closes another), and the window places.
set -u
here=$(cd "$(dirname "$0")" && pwd)
minutes=${1:-10}
build=$(cd "${2:-$here/../../build}" && pwd)
out=${3:-/tmp/soak-results}
mkdir -p "$out"
app=$build/app/ferrule
soak_run=$build/bench/soak_run
for exe in "$app" "$soak_run"; do
    [ -x "$exe" ] || { echo "missing $exe (build with FERRULE_GUI and FERRULE_BENCH)" >&2; exit 1; }
done

pids=()
cleanup() {
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
    wait 2>/dev/null
}
trap cleanup EXIT

free_display() { # the first display number from $1 on without a lock file
    local n=$1
    while [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; do n=$((n + 1)); done
    echo "$n"
}

start_xvfb() { # $1 display number; sets xpid
    Xvfb ":$1" -screen 0 1920x1080x24 -nolisten tcp >"$out/xvfb$1.log" 2>&1 &
    xpid=$!
    pids+=("$xpid")
    for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$1" ] && return 0; sleep 0.1; done
    echo "Xvfb :$1 did not start" >&2
    exit 1
}

settings() { # $1 file: the clock, the option and every window's place
    cat >"$1" <<'EOF'
[MainWindow]
Top=0
Left=0
Width=640
Height=480
[RamHexWindow]
normalT=0
normalL=660
normalW=375
normalH=300
[Vdu]
Top=320
Left=660
Width=375
Height=160
[TLight]
Top=0
Left=1060
[SevSeg]
Top=0
Left=1290
[Heat]
Top=0
Left=1520
[Maze]
Top=300
Left=1060
[Stepper]
Top=300
Left=1290
[CPU_Clock]
Interval=2
[OneWindowAtATime]
Show=0
EOF
}

status_kb() { awk -v k="$2:" '$1 == k { print $2 }' "/proc/$1/status"; }
cpu_s() { awk '{ printf "%.1f", ($14 + $15) / 100 }' "/proc/$1/stat"; } # user + system, 100 ticks a second

# ---- soak_run on its own display -------------------------------------------------------------
d2=$(free_display 96)
start_xvfb "$d2"
dir2=$(mktemp -d /tmp/soak-run.XXXXXX)
cp "$here/soak.asm" "$dir2/"
settings "$dir2/soak_run.INI"
(cd "$dir2" && DISPLAY=:$d2 exec "$soak_run" soak.asm "$minutes") >"$out/soak_run.txt" 2>&1 &
runpid=$!
pids+=("$runpid")

# ---- the ferrule program ---------------------------------------------------------------------
d1=$(free_display 95)
start_xvfb "$d1"
export DISPLAY=:$d1
dir1=$(mktemp -d /tmp/soak-app.XXXXXX)
cp "$here/soak.asm" "$dir1/"
settings "$dir1/ferrule.INI"
(cd "$dir1" && exec "$app" soak.asm) >"$out/ferrule.log" 2>&1 &
apid=$!
pids+=("$apid")
main=$(timeout 20 xdotool search --sync --onlyvisible --pid "$apid" --name '^soak\.asm$' | head -1)
[ -n "$main" ] || { echo "the main window did not appear" >&2; exit 1; }
sleep 1 # the start-up work runs a moment after the window shows
xdotool windowfocus --sync "$main"
xdotool key F9
start=$(date +%s.%N)
log=$out/ferrule.txt
{
    echo "ferrule pid $apid on :$d1, soak_run pid $runpid on :$d2, $minutes minutes"
    sleep 5
    echo "visible windows 5 s after F9:"
    xdotool search --onlyvisible --pid "$apid" --name '.' | while read -r w; do
        echo "  $(xdotool getwindowname "$w")  $(xdotool getwindowgeometry "$w" | tail -1 | sed 's/ *Geometry: //')"
    done
    echo "min  elapsed_s  VmRSS_kB  VmHWM_kB  cpu_s"
} >"$log"
shot_registers() { # $1 tag: full screenshot and the register lines enlarged, with the moment taken
    local t
    t=$(date +%s.%N)
    import -window root "$out/screen_$1.png"
    convert "$out/screen_$1.png" -crop 380x70+0+20 -scale 300% "$out/registers_$1.png"
    echo "  screenshot $1 at $(echo "$t - $start" | bc) s: $out/registers_$1.png" >>"$log"
}
for m in $(seq "$minutes"); do
    while [ "$(echo "$(date +%s.%N) - $start < $m * 60" | bc)" = 1 ]; do sleep 0.5; done
    kill -0 "$apid" 2>/dev/null || { echo "ferrule ended early" >>"$log"; exit 1; }
    printf '%3d  %9.1f  %8s  %8s  %6s\n' "$m" "$(echo "$(date +%s.%N) - $start" | bc)" "$(status_kb "$apid" VmRSS)" \
        "$(status_kb "$apid" VmHWM)" "$(cpu_s "$apid")" >>"$log"
    if [ "$m" = 1 ] || [ "$m" = "$minutes" ]; then shot_registers "$m"; fi
done
xdotool windowfocus --sync "$main"
xdotool key Escape
sleep 1
shot_registers stopped
wait "$runpid"
echo "done" >>"$log"
