#!/usr/bin/env bash
# Speed and footprint of the keyvane window on the simulated keyboard, under a virtual X server:
#   start   process start -> main window mapped (target <= 250 ms; median of RUNS runs), and the
#           CPU time (user+sys, all threads) the process had used by then
#   memory  resident set with the window shown, one second after it was mapped (target <= 60 MB)
#   idle    CPU over IDLE_SECONDS with the window hidden and the keyboard present (target <= 0.1 %
#           of a core), per thread, and how often the GUI thread woke (the device watcher's
#           once-a-second safety-net check must not wake it)
# The mapping is seen the moment the X server reports it (xev on the root window), not polled; CPU
# times are the scheduler's nanosecond counts, not 10 ms ticks. The load average is printed with the
# figures: the machine may be shared, and wall times grow with its load while CPU times do not.
# Usage: bench/gui_bench.sh [BUILD_DIR] [IDLE_SECONDS] [RUNS]   (needs xvfb-run, xev and xprop)
set -euo pipefail
build=${1:-build}
idle=${2:-60}
runs=${3:-7}
program="$build/bin/keyvane"
[[ -x "$program" ]] || { echo "build $program first" >&2; exit 1; }
for tool in xev xprop stdbuf; do
  command -v "$tool" >/dev/null || { echo "$tool is needed (scripts/install-deps)" >&2; exit 1; }
done

if [[ -z "${KEYVANE_BENCH_INNER:-}" ]]; then
  exec env KEYVANE_BENCH_INNER=1 xvfb-run -a -s "-screen 0 1920x1080x24" "$0" "$@"
fi

scratch=$(mktemp -d)
export HOME="$scratch" XDG_CONFIG_HOME="$scratch/config" XDG_RUNTIME_DIR="$scratch/run" QT_QPA_PLATFORM=xcb
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"

# Every window mapped on the screen, as the server reports it.
coproc MAPS { exec stdbuf -oL xev -root -event substructure; }
trap 'kill "$MAPS_PID" 2>/dev/null || true; rm -rf "$scratch"' EXIT

load() { cut -d' ' -f1 /proc/loadavg; }
# CPU time of every thread of a process, in microseconds.
cpu_us() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ns += $1} END {printf "%d\n", ns / 1000}'; }
median() { printf '%s\n' "$@" | sort -n | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }
ms() { awk -v us="$1" 'BEGIN {printf "%.0f\n", us / 1000}'; }

# Waits for a top-level window of process $1 to be mapped; sets mapped_us and mapped_cpu_us to the
# moment the server reported it and the CPU time the process had used by then (taken before the
# window is checked to be the process's own, which takes a program start of its own).
wait_for_map() {
  local line window
  while IFS= read -r -t 20 line <&"${MAPS[0]}"; do
    [[ $line == MapNotify* ]] || continue
    mapped_us=${EPOCHREALTIME/./}
    mapped_cpu_us=$(cpu_us "$1")
    IFS= read -r line <&"${MAPS[0]}"
    [[ $line == *"override NO"* ]] || continue
    window=$(sed -n 's/.* window \(0x[0-9a-f]*\),.*/\1/p' <<<"$line")
    if xprop -id "$window" _NET_WM_PID 2>/dev/null | grep -q "= $1\$"; then return 0; fi
  done
  return 1
}

load_before=$(load)
starts=() cpus=() rss=()
for ((run = 1; run <= runs; run++)); do
  t0=${EPOCHREALTIME/./}
  "$program" --simulate >/dev/null 2>&1 &
  pid=$!
  if ! wait_for_map "$pid"; then
    echo "run $run: the window was not shown" >&2
    kill "$pid" 2>/dev/null || true
    exit 1
  fi
  cpus+=("$mapped_cpu_us")
  starts+=($((mapped_us - t0)))
  sleep 1  # painted, and whatever the window does once shown is done
  rss+=("$(awk '/VmRSS/ {print $2}' "/proc/$pid/status")")
  "$program" --kill >/dev/null 2>&1 || true
  wait "$pid" || true
done
load_after=$(load)
start_list=$(for s in "${starts[@]}"; do ms "$s"; done | tr '\n' ' ')
cpu_list=$(for c in "${cpus[@]}"; do ms "$c"; done | tr '\n' ' ')
rss_kb=$(median "${rss[@]}")
echo "start to window shown: median $(ms "$(median "${starts[@]}")") ms (runs: ${start_list% } ms; target <= 250 ms)"
echo "CPU time to window shown (user+sys, all threads): median $(ms "$(median "${cpus[@]}")") ms (runs: ${cpu_list% } ms)"
echo "resident memory with the window shown: $((rss_kb / 1024)) MB (median ${rss_kb} kB; target <= 60 MB)"
echo "load average (1 min) while starting: ${load_before} before, ${load_after} after"

# Hidden with the keyboard present: started into the tray.
"$program" --simulate --start >/dev/null 2>&1 &
pid=$!
sleep 3  # let the arrival settle before measuring idle
threads() {
  for task in /proc/"$pid"/task/*; do
    printf '%s %s %s\n' "${task##*/}" "$(awk '{print $1}' "$task/schedstat")" "$(tr ' ' '_' <"$task/comm")"
  done
}
wakes() { awk '/^voluntary_ctxt_switches|^nonvoluntary_ctxt_switches/ {s += $2} END {print s}' "/proc/$pid/task/$pid/status"; }
before=$(threads); w0=$(wakes); l0=$(load)
sleep "$idle"
after=$(threads); w1=$(wakes); l1=$(load)
"$program" --kill >/dev/null 2>&1 || true
wait "$pid" || true
join <(sort <<<"$before") <(sort <<<"$after") | awk -v s="$idle" -v w=$((w1 - w0)) -v gui="$pid" -v l0="$l0" -v l1="$l1" '
  { ns = $4 - $2; total += ns; if (ns > 0) busy = busy sprintf("%s%s %.3f ms", busy == "" ? "" : ", ", ($1 == gui ? "GUI" : $3), ns / 1e6) }
  END {
    printf "idle CPU, window hidden, keyboard present: %.4f %% of a core over %d s (target <= 0.1 %%; load average %s -> %s)\n", 100 * total / 1e9 / s, s, l0, l1
    printf "  threads that ran: %s\n", busy == "" ? "none" : busy
    printf "GUI thread wake-ups over %d s: %d (%.1f per second; the safety-net presence check alone would be 1)\n", s, w, w / s
  }'
