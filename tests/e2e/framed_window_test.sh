#!/usr/bin/env bash
# The first window under a window manager that frames it with a title bar
# (openbox on a 1280 x 720 desktop): the window is the largest whole multiple
# of 640 x 350 whose frame fits the desktop, and the frame lies on it.
# Usage: framed_window_test.sh /path/to/quillmark. Exit status 77: Xvfb,
# openbox, xdotool, xwininfo or xprop is missing.
set -euo pipefail

QUILLMARK=$(realpath "${1:?usage: $0 /path/to/quillmark}")
readonly QUILLMARK
SAMPLE_DIR=$(realpath "$(dirname "$0")/../../data/sample")
readonly SAMPLE_DIR
readonly DESKTOP_W=1280 DESKTOP_H=720

# shellcheck source=SCRIPTDIR/../../scripts/virtual-display.sh
source "$(dirname "$0")/../../scripts/virtual-display.sh"
require_tools Xvfb openbox xdotool xwininfo xprop

# "X Y WIDTH HEIGHT" of window $1 on the desktop, its border included.
geometry() {
  xwininfo -id "$1" | awk '/Absolute upper-left X:/{x=$4} /Absolute upper-left Y:/{y=$4}
    /Width:/{w=$2} /Height:/{h=$2} /Border width:/{b=$3}
    END{print x, y, w + 2 * b, h + 2 * b}'
}

# The window manager's frame around window $1: its ancestor right below the root.
frame_of() {
  local window=$1 parent root
  root=$(xwininfo -root | awk '/Window id:/{print $4}')
  while parent=$(xwininfo -tree -id "$window" | awk '/Parent window id:/{print $4}') &&
    [[ "$parent" != "$root" ]]; do
    window=$parent
  done
  echo "$window"
}

window_manager_running() {
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"
}

# The window shows a whole multiple of the screen, its frame lies on the
# desktop, and the next larger multiple would not fit with that frame.
fits_framed() {
  local window=$1 frame w h fx fy fw fh scale
  frame=$(frame_of "$window")
  read -r _ _ w h < <(geometry "$window")
  read -r fx fy fw fh < <(geometry "$frame")
  [[ "$frame" != "$window" ]] || return 1  # not framed yet
  scale=$((w / 640))
  ((scale >= 1 && w == 640 * scale && h == 350 * scale)) || return 1
  ((fx >= 0 && fy >= 0 && fx + fw <= DESKTOP_W && fy + fh <= DESKTOP_H)) || return 1
  ((fw - w + 640 * (scale + 1) > DESKTOP_W || fh - h + 350 * (scale + 1) > DESKTOP_H))
}

start_virtual_display "$DESKTOP_W" "$DESKTOP_H" || fail "no virtual display"
openbox --sm-disable >"$work/openbox.log" 2>&1 &
wait_until 10 window_manager_running || fail "openbox did not start: $(cat "$work/openbox.log")"

mkdir "$work/season"
cp "$SAMPLE_DIR"/*.STN "$work/season/"
(cd "$work/season" && exec env SDL_AUDIODRIVER=dummy "$QUILLMARK") >"$work/app.out" 2>"$work/app.err" &
app_pid=$!
window=$(timeout 10 xdotool search --sync --onlyvisible --pid "$app_pid" | head -n 1) ||
  fail "no Quillmark window: $(cat "$work/app.err")"
if ! wait_until 5 fits_framed "$window"; then
  fail "window $(geometry "$window") in frame $(geometry "$(frame_of "$window")")" \
    "does not fit ${DESKTOP_W}x${DESKTOP_H} at the largest whole scale"
fi
echo "window $(geometry "$window") in frame $(geometry "$(frame_of "$window")")"
kill -TERM "$app_pid"
wait "$app_pid" || fail "SIGTERM: exit status $?"
app_pid=""
echo "PASS"
