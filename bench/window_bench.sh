#!/usr/bin/env bash
# The window's costs on a virtual X display (Xvfb), over a few runs: the time
# from start to the window shown under its title, its resident memory and
# threads once shown, and its share of one core and wake-ups per second while
# it idles on the selection screen.
#   bench/window_bench.sh BUILD_DIR/quillmark [RUNS] [IDLE_SECONDS]
# SDL_RENDER_DRIVER and other SDL variables pass through to the program.
set -euo pipefail

readonly QUILLMARK=$(realpath "${1:?usage: $0 /path/to/quillmark [runs] [idle seconds]}")
readonly RUNS=${2:-5} IDLE_S=${3:-10}
readonly SAMPLE_DIR=$(realpath "$(dirname "$0")/../data/sample")
for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "$tool is not installed" >&2; exit 77; }
done

# shellcheck source=SCRIPTDIR/../scripts/virtual-display.sh
source "$(dirname "$0")/../scripts/virtual-display.sh"
start_virtual_display 1600 1200

status_field() { awk -v f="$2:" '$1 == f {print $2}' "/proc/$1/status"; }
all_cpu_ns() {
  local total=0 task
  for task in /proc/"$1"/task/*; do total=$((total + $(awk '{print $1}' "$task/schedstat"))); done
  echo "$total"
}
main_wakes() { status_field "$1" voluntary_ctxt_switches; }

printf '%-4s %10s %8s %8s %10s %10s\n' run first_ms rss_mib threads idle_cpu% wakes/s
for run in $(seq "$RUNS"); do
  dir="$work/season$run"
  mkdir -p "$dir" && cp "$SAMPLE_DIR"/*.STN "$dir/"
  start_ns=$(date +%s%N)
  (cd "$dir" && exec env SDL_AUDIODRIVER=dummy "$QUILLMARK") >"$dir.out" 2>"$dir.err" &
  app_pid=$!
  until [[ -n "$(xdotool search --onlyvisible --pid "$app_pid" 2>/dev/null)" ]]; do
    kill -0 "$app_pid" 2>/dev/null || { cat "$dir.err" >&2; exit 1; }
  done
  first_ms=$((($(date +%s%N) - start_ns) / 1000000))
  sleep 1  # the selection screen drawn
  rss_kib=$(status_field "$app_pid" VmRSS)
  threads=$(status_field "$app_pid" Threads)
  cpu_before=$(all_cpu_ns "$app_pid") wakes_before=$(main_wakes "$app_pid")
  idle_start_ns=$(date +%s%N)
  sleep "$IDLE_S"
  idle_ns=$(($(date +%s%N) - idle_start_ns))
  cpu_after=$(all_cpu_ns "$app_pid") wakes_after=$(main_wakes "$app_pid")
  kill -TERM "$app_pid"
  wait "$app_pid" || true
  app_pid=""
  awk -v r="$run" -v f="$first_ms" -v m="$rss_kib" -v t="$threads" -v c=$((cpu_after - cpu_before)) \
      -v w=$((wakes_after - wakes_before)) -v n="$idle_ns" \
      'BEGIN {printf "%-4s %10d %8.1f %8d %10.3f %10.1f\n", r, f, m / 1024, t, 100 * c / n, w * 1e9 / n}'
done
