#!/usr/bin/env bash
# The real window on a virtual X display: it opens at the largest whole
# multiple of 640 x 350 that fits the desktop, its title names the season
# folder, it idles without using the processor or waking, it draws with SDL's
# software renderer (OpenGL would be software too), the pointer is the desktop's
# cursor (moving it draws nothing and costs no frame), it maps a click through
# the letterboxed window onto the Exit button and ends through its clean-up;
# SIGTERM and SIGHUP end it through the clean-up as well; without any display
# it says so in one line and exits with status 2. Keys alone run a whole
# season (choose, calculate, switch views, save, exit), the wheel scrolls a
# list, and Ctrl+C puts the view on the desktop's clipboard (read back with
# xclip, when it is installed).
# Usage: sdl_window_test.sh /path/to/quillmark. Exit status 77: Xvfb, xdotool
# or xwd is missing.
set -euo pipefail

QUILLMARK=$(realpath "${1:?usage: $0 /path/to/quillmark}")
readonly QUILLMARK
SAMPLE_DIR=$(realpath "$(dirname "$0")/../../data/sample")
readonly SAMPLE_DIR
readonly DESKTOP_W=1600 DESKTOP_H=1200  # whole scale 2: 1280 x 700
# Limits in thousandths of one core, with room for a busy machine: an idle
# window that presents nothing and sleeps until an event uses well below
# 0.3 %; presenting a frame per pointer move would take tens of percent.
readonly MAX_IDLE_CPU_PERMILLE=5
readonly MAX_POINTER_CPU_PERMILLE=50
# Idle, the window wakes only to look for a stop request (10 times a second);
# a wait that times out on every poll wakes 100 times.
readonly MAX_IDLE_WAKES_PER_S=30

# shellcheck source=SCRIPTDIR/../../scripts/virtual-display.sh
source "$(dirname "$0")/../../scripts/virtual-display.sh"
require_tools Xvfb xdotool xwd

# A season directory with leftovers of an earlier run for the clean-up to remove.
make_season_dir() {
  local dir="$work/$1"
  mkdir -p "$dir"
  cp "$SAMPLE_DIR"/*.STN "$dir/"
  touch "$dir/HISTORY.TXT" "$dir/SEASON.TXT" "$dir/RACE1.TXT" "$dir/RACE500.TXT"
  echo "$dir"
}

check_cleaned_up() {
  local dir=$1 name
  for name in HISTORY.TXT SEASON.TXT RACE1.TXT RACE500.TXT; do
    [[ ! -e "$dir/$name" ]] || fail "$name left behind in $dir"
  done
  compgen -G "$dir/*.STN" >/dev/null || fail "standings files gone from $dir"
}

# Starts Quillmark in directory $1; sets app_pid.
start_app() {
  (cd "$1" && exec env -u SDL_RENDER_DRIVER SDL_AUDIODRIVER=dummy "$QUILLMARK") >"$1.out" 2>"$1.err" &
  app_pid=$!
}

window_named() {
  [[ "$(xdotool getwindowname "$1")" == "$2" ]]
}

# The id of the app's window, once it is mapped and named after folder $1.
find_window() {
  local window
  window=$(timeout 10 xdotool search --sync --all --onlyvisible --pid "$app_pid" | head -n 1)
  [[ -n "$window" ]] && wait_until 5 window_named "$window" "Quillmark — $1" && echo "$window"
}

# "WIDTH HEIGHT" of window $1.
window_size() {
  xdotool getwindowgeometry --shell "$1" | awk -F= '/^WIDTH=/{w=$2} /^HEIGHT=/{h=$2} END{print w, h}'
}

window_has_size() {
  [[ "$(window_size "$1")" == "$2 $3" ]]
}

# Waits up to $1 seconds for the app to end; sets app_status to its exit
# status (only this shell, its parent, can collect it).
await_app_exit() {
  wait_until "$1" bash -c "! kill -0 $app_pid 2>/dev/null" || fail "still running after $1 s"
  app_status=0
  wait "$app_pid" || app_status=$?
  app_pid=""
}

# Nanoseconds the app's threads have run, all of them.
cpu_ns() {
  local total=0 task
  for task in /proc/"$1"/task/*; do total=$((total + $(awk '{print $1}' "$task/schedstat"))); done
  echo "$total"
}

# Times the app's main thread went to sleep and was woken.
main_thread_wakes() {
  awk '$1 == "voluntary_ctxt_switches:" {print $2}' "/proc/$1/status"
}

# The share of one core that the app uses while the command that follows $2
# runs (at least 3 s) must stay below $1 thousandths; the label is $2. Sets
# elapsed_ms.
check_cpu_during() {
  local limit=$1 label=$2 before after start_ns used_permille
  shift 2
  before=$(cpu_ns "$app_pid")
  start_ns=$(date +%s%N)
  "$@"
  elapsed_ms=$((($(date +%s%N) - start_ns) / 1000000))
  after=$(cpu_ns "$app_pid")
  used_permille=$(((after - before) / 1000 / elapsed_ms))
  echo "$label CPU: $(((after - before) / 1000000)) ms in $elapsed_ms ms ($used_permille permille)"
  ((used_permille < limit)) || fail "$label CPU above $limit thousandths of one core"
}

check_idle_cpu() {
  local wakes_before wakes
  sleep 0.5  # let the selection screen finish drawing
  wakes_before=$(main_thread_wakes "$app_pid")
  check_cpu_during "$MAX_IDLE_CPU_PERMILLE" idle sleep 3
  wakes=$(($(main_thread_wakes "$app_pid") - wakes_before))
  echo "idle wake-ups: $wakes in $elapsed_ms ms"
  ((wakes * 1000 < MAX_IDLE_WAKES_PER_S * elapsed_ms)) ||
    fail "idle window woke $wakes times in $elapsed_ms ms"
}

# Xvfb offers no direct rendering, so OpenGL could only be drawn by the
# processor: the window uses SDL's own software renderer and never loads it.
check_no_opengl() {
  ! grep -q 'libGL' "/proc/$app_pid/maps" || fail "OpenGL loaded on a display without a GPU"
}

# Sweeps the pointer to and fro across window $1 for about 3 s.
sweep_pointer() {
  local window=$1 width height moves=() i
  read -r width height < <(window_size "$window")
  for ((i = 0; i < 150; i++)); do
    moves+=(mousemove --window "$window" $((i * 7 % width)) $((i * 5 % height)) sleep 0.02)
  done
  xdotool "${moves[@]}"
}

# The window's pixels as X holds them (what a screenshot takes).
window_pixels() {
  xwd -silent -id "$1" | tail -c +200  # past the header, which names the window
}

# The pointer is the desktop's cursor: moving it over the window costs no
# frame, and the window's pixels stay the same wherever it stands.
check_desktop_cursor() {
  local window=$1
  check_cpu_during "$MAX_POINTER_CPU_PERMILLE" "pointer moves" sweep_pointer "$window"
  xdotool mousemove --window "$window" 100 100
  sleep 0.3
  window_pixels "$window" >"$work/pointer_a"
  xdotool mousemove --window "$window" 300 200
  sleep 0.3
  window_pixels "$window" >"$work/pointer_b"
  cmp -s "$work/pointer_a" "$work/pointer_b" || fail "the pointer shows in the window's pixels"
}

# Puts the pointer on screen pixel ($2, $3) through the window $1: the screen
# is the largest whole multiple of 640 x 350 that fits, centred.
move_to_screen_pixel() {
  local window=$1 x_px=$2 y_px=$3 width height scale
  read -r width height < <(window_size "$window")
  scale=$((width / 640 < height / 350 ? width / 640 : height / 350))
  ((scale >= 1)) || fail "window ${width}x${height} smaller than the screen"
  local left=$(((width - 640 * scale) / 2)) top=$(((height - 350 * scale) / 2))
  xdotool mousemove --window "$window" $((left + x_px * scale + scale / 2)) \
    $((top + y_px * scale + scale / 2))
}

click_screen_pixel() {
  move_to_screen_pixel "$@"
  xdotool click 1
}

# Presses the keys $2... one at a time in window $1, leaving the program time
# to answer each (a key typed while it is busy is dropped, not kept).
press_keys() {
  local window=$1 key
  shift
  for key in "$@"; do
    xdotool key --clearmodifiers "$key"
    sleep 0.3
  done
}

test_no_display() {
  local dir status=0
  dir=$(make_season_dir no_display)
  mkdir -m 700 "$work/runtime"  # a session without a Wayland compositor
  (cd "$dir" && env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER \
    XDG_RUNTIME_DIR="$work/runtime" timeout 10 "$QUILLMARK") >"$dir.out" 2>"$dir.err" || status=$?
  ((status == 2)) || fail "without a display: exit status $status, expected 2"
  if (($(wc -l <"$dir.err") != 1)) || ! grep -qi 'display' "$dir.err"; then
    fail "without a display: stderr is not one line about the display: $(cat "$dir.err")"
  fi
  echo "no display: $(cat "$dir.err")"
}

test_exit_button() {
  local dir window
  dir=$(make_season_dir exit_button)
  start_app "$dir"
  window=$(find_window exit_button) || fail "no Quillmark window named after its folder"
  wait_until 5 window_has_size "$window" 1280 700 ||
    fail "window $(window_size "$window"), expected 1280 700 on a ${DESKTOP_W}x${DESKTOP_H} desktop"
  check_idle_cpu
  check_no_opengl
  check_desktop_cursor "$window"
  # A window of another shape shows the screen at scale 1, letterboxed.
  xdotool windowsize "$window" 1000 900
  wait_until 5 window_has_size "$window" 1000 900 || fail "window not resized"
  click_screen_pixel "$window" 537 314  # the Exit button
  await_app_exit 15
  ((app_status == 0)) || fail "Exit: exit status $app_status: $(cat "$dir.err")"
  check_cleaned_up "$dir"
}

# SIGTERM, and SIGHUP (the terminal closed), end the window through the clean-up.
test_stop_signals() {
  local dir signal
  for signal in TERM HUP; do
    dir=$(make_season_dir "stop_$signal")
    start_app "$dir"
    find_window "stop_$signal" >/dev/null || fail "no Quillmark window"
    kill "-$signal" "$app_pid"
    await_app_exit 15
    ((app_status == 0)) || fail "SIG$signal: exit status $app_status: $(cat "$dir.err")"
    check_cleaned_up "$dir"
  done
}

# Keys only, no click: Ctrl+A chooses every race, Enter calculates (a key
# typed at once after it does not act later), Tab and
# the digits switch views, Ctrl+C copies a ranking, Ctrl+Shift+S saves all,
# the wheel scrolls the standings, Escape leaves through the clean-up.
test_keys_wheel_and_clipboard() {
  local dir window before after
  dir=$(make_season_dir keys)
  start_app "$dir"
  window=$(find_window keys) || fail "no Quillmark window"
  xdotool windowfocus --sync "$window"
  press_keys "$window" ctrl+a
  # Escape right after Enter comes while Calculate Points shows its pressed
  # look: it ends that pause, or is dropped as typed while busy; it must not
  # leave the results screen that follows.
  xdotool key --clearmodifiers Return Escape
  wait_until 10 test -s "$dir/SEASON.TXT" || fail "Enter did not calculate"
  sleep 1
  kill -0 "$app_pid" 2>/dev/null || fail "the Escape typed during Calculate Points also exited"
  # The wheel over the list of the standings moves it, and back.
  move_to_screen_pixel "$window" 300 150
  sleep 0.3
  window_pixels "$window" >"$work/wheel_before"
  xdotool click 5 click 5
  sleep 0.5
  window_pixels "$window" >"$work/wheel_down"
  xdotool click 4 click 4
  sleep 0.5
  window_pixels "$window" >"$work/wheel_back"
  cmp -s "$work/wheel_before" "$work/wheel_down" && fail "the wheel did not scroll the list"
  cmp -s "$work/wheel_before" "$work/wheel_back" || fail "the wheel up did not scroll back"

  press_keys "$window" Tab Tab 4 ctrl+s
  wait_until 5 test -s "$dir/STARTS.TXT" || fail "Ctrl+S on view 4 wrote no STARTS.TXT"
  wait_until 5 window_named "$window" "Quillmark — keys — saved STARTS.TXT" ||
    fail "the title does not name the save: $(xdotool getwindowname "$window")"
  press_keys "$window" ctrl+c
  if command -v xclip >/dev/null; then
    tr -d '\r' <"$dir/STARTS.TXT" >"$work/starts_lf"
    xclip -o -selection clipboard >"$work/clipboard"
    cmp -s "$work/starts_lf" "$work/clipboard" || fail "the clipboard does not hold STARTS.TXT"
  else
    echo "SKIP: xclip is not installed; the clipboard is not read back"
  fi
  press_keys "$window" ctrl+shift+s
  wait_until 5 test -s "$dir/SUMMARY.TXT" || fail "Ctrl+Shift+S wrote no SUMMARY.TXT"
  press_keys "$window" Escape
  await_app_exit 15
  ((app_status == 0)) || fail "Escape: exit status $app_status: $(cat "$dir.err")"
  check_cleaned_up "$dir"
  echo "keys, wheel and clipboard: passed"
}

test_no_display
start_virtual_display "$DESKTOP_W" "$DESKTOP_H" || fail "no virtual display"
test_exit_button
test_keys_wheel_and_clipboard
test_stop_signals
echo "PASS"
