#!/usr/bin/env bash
# Speed and footprint of the keyvane window on the simulated keyboard, under a virtual X server:
#   start   process start -> main window mapped (target <= 250 ms; median of 5 runs)
#   memory  resident set with the window shown (target <= 60 MB)
#   idle    CPU over 60 s with the window hidden and the keyboard present (target <= 0.1 % of a
#           core), and how often the GUI thread woke (the 100 ms presence check must not wake it)
# Usage: bench/gui_bench.sh [BUILD_DIR] [IDLE_SECONDS]   (needs xvfb-run and xdotool)
set -euo pipefail
build=${1:-build}
idle=${2:-60}
program="$build/bin/keyvane"
[[ -x "$program" ]] || { echo "build $program first" >&2; exit 1; }
command -v xdotool >/dev/null || { echo "xdotool is needed (scripts/install-deps)" >&2; exit 1; }

if [[ -z "${KEYVANE_BENCH_INNER:-}" ]]; then
  exec env KEYVANE_BENCH_INNER=1 xvfb-run -a -s "-screen 0 1920x1080x24" "$0" "$@"
fi

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export HOME="$scratch" XDG_CONFIG_HOME="$scratch/config" XDG_RUNTIME_DIR="$scratch/run" QT_QPA_PLATFORM=xcb
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
title=$(grep -m1 '^MAIN_CAPTION' "$build/bin/Skins/language.ini" | cut -d= -f2- | tr -d '\r"' || true)
title=${title:-Keyboard}

now_ms() { date +%s%3N; }
starts=()
rss_kb=0
for run in 1 2 3 4 5; do
  t0=$(now_ms)
  "$program" --simulate >/dev/null 2>&1 &
  pid=$!
  xdotool search --sync --onlyvisible --pid "$pid" >/dev/null 2>&1
  t1=$(now_ms)
  starts+=($((t1 - t0)))
  rss_kb=$(awk '/VmRSS/ {print $2}' "/proc/$pid/status")
  "$program" --kill >/dev/null 2>&1 || true
  wait "$pid" || true
done
sorted=($(printf '%s\n' "${starts[@]}" | sort -n))
echo "start to window shown: median ${sorted[2]} ms (runs: ${starts[*]} ms; target <= 250 ms)"
echo "resident memory with the window shown: $((rss_kb / 1024)) MB (${rss_kb} kB; target <= 60 MB)"

# Hidden with the keyboard present: started into the tray.
"$program" --simulate --start >/dev/null 2>&1 &
pid=$!
sleep 3  # let the arrival settle before measuring idle
ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
wakes() { awk '/^voluntary_ctxt_switches|^nonvoluntary_ctxt_switches/ {s += $2} END {print s}' "/proc/$pid/task/$pid/status"; }
c0=$(ticks); w0=$(wakes)
sleep "$idle"
c1=$(ticks); w1=$(wakes)
hz=$(getconf CLK_TCK)
"$program" --kill >/dev/null 2>&1 || true
wait "$pid" || true
awk -v c=$((c1 - c0)) -v hz="$hz" -v s="$idle" -v w=$((w1 - w0)) 'BEGIN {
  printf "idle CPU, window hidden, keyboard present: %.3f %% of a core over %d s (target <= 0.1 %%)\n", 100 * c / hz / s, s
  printf "GUI thread wake-ups over %d s: %d (%.1f per second; the presence check alone would be 10)\n", s, w, w / s
}'
