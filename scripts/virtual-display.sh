# shellcheck shell=bash
# Sourced by the scripts that run the window on a virtual X display (Xvfb).
# It makes a scratch folder, $work, and at exit stops the program still
# running ($app_pid), stops the display and removes the folder.
#   require_tools TOOL...                exits with status 77 (skipped) when one is missing
#   start_virtual_display WIDTH HEIGHT   starts Xvfb and exports DISPLAY
#   wait_until SECONDS COMMAND...        waits for the command to succeed
#   fail MESSAGE...                      says why the test fails, and exits 1

work=$(mktemp -d)
xvfb_pid=""
app_pid="" # the running program, until its exit status is collected

stop_virtual_display() {
  [[ -z "$app_pid" ]] || kill -KILL "$app_pid" 2>/dev/null || true
  [[ -z "$xvfb_pid" ]] || kill -TERM "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap stop_virtual_display EXIT

require_tools() {
  local tool
  for tool; do
    if ! command -v "$tool" >/dev/null; then
      echo "SKIP: $tool is not installed"
      exit 77
    fi
  done
}

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

wait_until() {
  local deadline=$((SECONDS + $1))
  shift
  until "$@"; do
    ((SECONDS < deadline)) || return 1
    sleep 0.05
  done
}

start_virtual_display() {
  Xvfb -displayfd 3 -screen 0 "${1}x${2}x24" -nolisten tcp \
    3>"$work/display" 2>"$work/xvfb.log" &
  xvfb_pid=$!
  if ! wait_until 10 test -s "$work/display"; then
    echo "Xvfb did not start: $(cat "$work/xvfb.log")" >&2
    return 1
  fi
  DISPLAY=":$(head -n 1 "$work/display")"
  export DISPLAY
}
