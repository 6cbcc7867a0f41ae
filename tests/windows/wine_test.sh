#!/usr/bin/env bash
# The Windows build under Wine against the Linux build, on the same seasons in
# folders of the same names: the automation mode on the sample season (its
# tour) and on a season of sims' result files writes the same reports and
# grids byte for byte and the same screenshots pixel for pixel; `quillmark
# report` writes every format the same (the spreadsheet member by member);
# `races` and `rules` print the same; a second instance in a folder is
# refused; a Unix symbolic link and a hard link under working-file names keep
# their targets; SIGINT (Wine's Ctrl+C) ends a run through its clean-up; and
# the real window opens on the virtual display, shows the Linux framebuffer
# pixel for pixel and ends with status 0 on a click on Exit.
# Wine runs in the prefix of the Windows build's tests, a UTF-8 locale, on a
# virtual display started before it; its wineserver is stopped at the end.
#   wine_test.sh LINUX_QUILLMARK WINDOWS_BUILD_DIR
# WINDOWS_BUILD_DIR is scripts/build-windows.sh's (quillmark.exe in program/).
# Exit status 77 when Wine, Xvfb, xdotool or xwd is missing, or there is no
# Windows build (mingw-w64 could not be installed).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
linux=$(realpath "${1:?usage: $0 LINUX_QUILLMARK WINDOWS_BUILD_DIR}")
windows_build=$(realpath "${2:?usage: $0 LINUX_QUILLMARK WINDOWS_BUILD_DIR}")
exe=$windows_build/program/quillmark.exe
readonly here root linux windows_build exe

# shellcheck source=SCRIPTDIR/../../scripts/virtual-display.sh
source "$root/scripts/virtual-display.sh"
require_tools Xvfb xdotool xwd python3 unzip
wine=$(command -v wine64 || echo /usr/lib/wine/wine64)
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver64)
if [[ ! -x $wine || ! -x $wineserver ]]; then
  echo "SKIP: Wine (wine64) is not installed"
  exit 77
fi
if [[ ! -f $exe ]]; then
  echo "SKIP: no Windows build in $windows_build (scripts/build-windows.sh makes it)"
  exit 77
fi
export QM_WINEPREFIX=$windows_build/program/wine-prefix WINEPREFIX=$windows_build/program/wine-prefix
stop_wine() {
  WINEPREFIX=$QM_WINEPREFIX "$wineserver" -k 2>/dev/null || true
  stop_virtual_display
}
trap stop_wine EXIT

# A display from the start: Wine's first start sets up the prefix with it.
readonly DESKTOP_W=1600 DESKTOP_H=1200 # whole scale 2: 1280 x 700
start_virtual_display "$DESKTOP_W" "$DESKTOP_H"
"$here/wine-run.sh" cmd /c exit 0 >/dev/null 2>&1 || true # makes the prefix

failures=0
check() { # check NAME COMMAND...: runs one check, counting a failure
  local name=$1
  shift
  if ("$@"); then
    echo "PASS: $name"
  else
    echo "FAIL: $name" >&2
    failures=$((failures + 1))
  fi
}

# The same season for both builds: $work/linux/NAME and $work/windows/NAME
# (the window and the reports name a season after its folder).
make_seasons() {
  local name=$1 side
  shift
  for side in linux windows; do
    mkdir -p "$work/$side/$name"
    cp "$@" "$work/$side/$name/"
  done
}
run_linux() { # run_linux NAME ARGUMENT...: in the season's folder
  local dir=$work/linux/$1
  shift
  (cd "$dir" && "$linux" "$@")
}
run_windows() { # the same, ended after 2 minutes (a run that waits for input)
  local dir=$work/windows/$1
  shift
  (cd "$dir" && timeout 120 "$here/wine-run.sh" "$exe" "$@")
}

# The two folders hold the same files: pictures with the same pixels,
# spreadsheets with the same members, everything else the same bytes.
same_folders() {
  local a=$1 b=$2 name ok=0
  if ! diff <(cd "$a" && find . -type f | LC_ALL=C sort) <(cd "$b" && find . -type f | LC_ALL=C sort); then
    echo "  the files differ between $a and $b" >&2
    return 1
  fi
  while IFS= read -r name; do
    case $name in
      *.png) python3 "$here/pixels.py" same "$a/$name" "$b/$name" || ok=1 ;;
      *.xlsx) same_spreadsheets "$a/$name" "$b/$name" || ok=1 ;;
      *) cmp "$a/$name" "$b/$name" || ok=1 ;;
    esac
  done < <(cd "$a" && find . -type f | LC_ALL=C sort)
  return $ok
}
same_spreadsheets() {
  local unpacked=$work/unpacked
  rm -rf "$unpacked" && mkdir -p "$unpacked/a" "$unpacked/b"
  unzip -q "$1" -d "$unpacked/a" && unzip -q "$2" -d "$unpacked/b"
  diff -r "$unpacked/a" "$unpacked/b" >&2
}

# Both runs end with the same status and print the same.
same_run() { # same_run NAME ARGUMENT...
  local name=$1 linux_status=0 windows_status=0
  run_linux "$@" >"$work/linux.out" 2>"$work/linux.err" || linux_status=$?
  run_windows "$@" >"$work/windows.out" 2>"$work/windows.err" || windows_status=$?
  if ((linux_status != windows_status)); then
    echo "  $*: status $linux_status on Linux, $windows_status on Windows:" \
      "$(cat "$work/windows.err")" >&2
    return 1
  fi
  cmp "$work/linux.out" "$work/windows.out" && cmp "$work/linux.err" "$work/windows.err"
}

# --- The automation mode ------------------------------------------------------
sample_tour() {
  make_seasons sample "$root"/data/sample/*.STN "$root/data/sample/tour.script"
  same_run sample --script tour.script && same_folders "$work/linux/sample" "$work/windows/sample"
}

# One result file of each sim the readers know (the files of tests/data/readers,
# not its real/ samples), as a season of its own.
sim_files=()
while IFS= read -r file; do sim_files+=("$file"); done < <(
  find "$root/tests/data/readers" -mindepth 2 -maxdepth 2 -type f | LC_ALL=C sort)
readonly SIM_SCRIPT="shot selection.png
grid selection.grid
click 537 272
click 100 314
shot standings.png
grid standings.grid
click 375 272
click 319 329
grid driver.grid
click 559 329
"
sim_season() {
  make_seasons sims "${sim_files[@]}"
  printf '%s' "$SIM_SCRIPT" | tee "$work/linux/sims/season.script" >"$work/windows/sims/season.script"
  same_run sims races && same_run sims --script season.script &&
    same_folders "$work/linux/sims" "$work/windows/sims"
}

# --- The report command ----------------------------------------------------------
report_every_format() {
  local season
  for season in report-sample report-sims; do
    if [[ $season == report-sample ]]; then
      make_seasons "$season" "$root"/data/sample/*.STN
    else
      make_seasons "$season" "${sim_files[@]}"
    fi
    same_run "$season" report -o published -f txt,csv,json,html,xlsx || return 1
    same_run "$season" rules || return 1
    same_folders "$work/linux/$season/published" "$work/windows/$season/published" || return 1
  done
}

# --- One instance per folder, and Ctrl+C -----------------------------------------
# A run that has calculated and then waits holds its folder: a second start
# there is refused and touches nothing; SIGINT ends the first through its
# clean-up (the working files it wrote are removed) with status 0.
readonly HOLD_SCRIPT="click 537 272
click 100 314
grid held.grid
sleep 60000
idle 1
"
second_instance_and_ctrl_c() {
  local dir=$work/windows/held held_pid status=0
  make_seasons held "$root"/data/sample/*.STN
  printf '%s' "$HOLD_SCRIPT" >"$dir/hold.script"
  printf 'grid refused.grid\nclick 537 314\n' >"$dir/refused.script"
  (cd "$dir" && exec "$here/wine-run.sh" "$exe" --script hold.script) >"$dir.out" 2>"$dir.err" &
  held_pid=$!
  app_pid=$held_pid
  wait_until 60 test -f "$dir/held.grid" || { echo "  the first run did not start" >&2; return 1; }
  [[ -f $dir/HISTORY.TXT ]] || { echo "  the first run wrote no HISTORY.TXT" >&2; return 1; }
  cp "$dir/HISTORY.TXT" "$work/history.before"
  run_windows held --script refused.script >/dev/null 2>"$work/refused.err" || status=$?
  if ((status != 1)) ||
    [[ "$(cat "$work/refused.err")" != "quillmark: Another Quillmark is working in this folder." ]]; then
    echo "  the second instance: status $status, $(cat "$work/refused.err")" >&2
    return 1
  fi
  if [[ -e $dir/refused.grid ]] || ! cmp -s "$dir/HISTORY.TXT" "$work/history.before"; then
    echo "  the second instance touched the folder" >&2
    return 1
  fi
  kill -INT "$held_pid"
  wait_until 30 bash -c "! kill -0 $held_pid 2>/dev/null" ||
    { echo "  SIGINT did not end the run" >&2; return 1; }
  status=0
  wait "$held_pid" || status=$?
  app_pid=""
  ((status == 0)) || { echo "  SIGINT: status $status: $(cat "$dir.err")" >&2; return 1; }
  local name
  for name in HISTORY.TXT SEASON.TXT RACE1.TXT; do
    [[ ! -e $dir/$name ]] || { echo "  $name left behind after SIGINT" >&2; return 1; }
  done
}

# --- Links under working-file names ------------------------------------------------
# HISTORY.TXT and SEASON.TXT are symbolic links, RACE1.TXT and POINTS.TXT hard
# links, all to a file outside the folder: the tour writes the working files
# and reports in their place and the outside file keeps its bytes.
links_keep_their_targets() {
  local dir=$work/windows/links outside=$work/outside name
  make_seasons links "$root"/data/sample/*.STN "$root/data/sample/tour.script"
  mkdir -p "$outside" && printf 'precious' >"$outside/victim"
  ln -s "$outside/victim" "$dir/HISTORY.TXT"
  ln -s "$outside/victim" "$dir/SEASON.TXT"
  ln "$outside/victim" "$dir/RACE1.TXT"
  ln "$outside/victim" "$dir/POINTS.TXT"
  run_windows links --script tour.script >/dev/null 2>"$work/links.err" ||
    { echo "  the tour failed: $(cat "$work/links.err")" >&2; return 1; }
  [[ "$(cat "$outside/victim")" == precious ]] || { echo "  the link's target was written" >&2; return 1; }
  if [[ ! -f $dir/POINTS.TXT || -L $dir/POINTS.TXT ]] ||
    ! cmp -s "$dir/POINTS.TXT" "$work/linux/sample/POINTS.TXT"; then
    echo "  POINTS.TXT is not the report" >&2
    return 1
  fi
  for name in HISTORY.TXT SEASON.TXT RACE1.TXT; do
    [[ ! -e $dir/$name && ! -L $dir/$name ]] || { echo "  $name left behind" >&2; return 1; }
  done
}

# --- The installer -------------------------------------------------------------------
# Installed silently into the prefix, then removed with its uninstaller.
installer() {
  local setup installed="$QM_WINEPREFIX/drive_c/Program Files/Quillmark" name
  setup=$(find "$windows_build" -maxdepth 1 -name 'quillmark-*-windows-x64-setup.exe' | head -n 1)
  [[ -n $setup ]] || { echo "  no installer in $windows_build" >&2; return 1; }
  timeout 120 "$here/wine-run.sh" "$setup" /S || { echo "  the installer failed" >&2; return 1; }
  for name in quillmark.exe guide.html LICENSE.txt licenses sample/tour.script sample/WEEK01.STN \
    uninstall.exe; do
    [[ -e "$installed/$name" ]] || { echo "  $name not installed" >&2; return 1; }
  done
  [[ -f "$QM_WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Quillmark.lnk" ]] ||
    { echo "  no Start-menu entry" >&2; return 1; }
  # The registry names the program only in its uninstaller's key: no file type.
  if awk 'tolower($0) ~ /^\[/ { key = tolower($0) }
           tolower($0) ~ /quillmark/ && key !~ /uninstall\\\\quillmark\]/ { print; found = 1 }
           END { exit !found }' "$QM_WINEPREFIX/system.reg" "$QM_WINEPREFIX/user.reg"; then
    echo "  the registry mentions Quillmark outside its uninstaller's key" >&2
    return 1
  fi
  [[ "$(timeout 60 "$here/wine-run.sh" "C:\\Program Files\\Quillmark\\quillmark.exe" --version)" == "quillmark "* ]] ||
    { echo "  the installed program does not start" >&2; return 1; }
  timeout 120 "$here/wine-run.sh" "C:\\Program Files\\Quillmark\\uninstall.exe" /S
  wait_until 60 test ! -e "$installed" || { echo "  the uninstaller left $installed" >&2; return 1; }
  [[ ! -e "$QM_WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Quillmark.lnk" ]] ||
    { echo "  the uninstaller left the Start-menu entry" >&2; return 1; }
}

# --- The real window ---------------------------------------------------------------
window_named() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1; }
# Puts the pointer on screen pixel ($2, $3) of window $1 (the screen is the
# largest whole multiple of 640 x 350 that fits, centred) and clicks.
click_screen_pixel() {
  local window=$1 width height scale
  read -r width height < <(xdotool getwindowgeometry --shell "$window" |
    awk -F= '/^WIDTH=/{w=$2} /^HEIGHT=/{h=$2} END{print w, h}')
  scale=$((width / 640 < height / 350 ? width / 640 : height / 350))
  xdotool mousemove --window "$window" $(((width - 640 * scale) / 2 + $2 * scale + scale / 2)) \
    $(((height - 350 * scale) / 2 + $3 * scale + scale / 2)) click 1
}
real_window() {
  local dir=$work/windows/window window="" status=0
  make_seasons window "$root"/data/sample/*.STN
  printf 'shot selection.png\nclick 537 314\n' >"$work/linux/window/shot.script"
  run_linux window --script shot.script >/dev/null
  (cd "$dir" && exec env SDL_AUDIODRIVER=dummy "$here/wine-run.sh" "$exe") >"$dir.out" 2>"$dir.err" &
  app_pid=$!
  wait_until 60 bash -c "[[ -n \$(xdotool search --onlyvisible --name '^Quillmark — window\$' 2>/dev/null) ]]" ||
    { echo "  no window named after its folder: $(cat "$dir.err")" >&2; return 1; }
  window=$(window_named "Quillmark — window")
  sleep 1 # the first frame
  xwd -silent -id "$window" >"$work/window.xwd"
  python3 "$here/pixels.py" window "$work/window.xwd" "$work/linux/window/selection.png" || return 1
  click_screen_pixel "$window" 537 314 # Exit
  wait_until 30 bash -c "! kill -0 $app_pid 2>/dev/null" || { echo "  Exit did not end it" >&2; return 1; }
  wait "$app_pid" || status=$?
  app_pid=""
  ((status == 0)) || { echo "  Exit: status $status: $(cat "$dir.err")" >&2; return 1; }
}

check "the installer: Program Files, the Start menu, the uninstaller, no file types" installer
check "the automation mode on the sample season" sample_tour
check "the automation mode and races on a season of sims' result files" sim_season
check "quillmark report, every format, and rules" report_every_format
check "a second instance is refused; SIGINT ends a run through its clean-up" second_instance_and_ctrl_c
check "links under working-file names keep their targets" links_keep_their_targets
check "the real window: opens, shows the framebuffer, Exit ends it with status 0" real_window
((failures == 0)) || fail "$failures of the Windows build's checks failed"
echo "The Windows build under Wine matches the Linux build."
