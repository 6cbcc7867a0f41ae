#!/usr/bin/env bash
# Regenerates the screenshots of the user guide (docs/screenshots/) from the
# program's current output on the sample season, through the automation mode.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
build=$(realpath -m "${QM_BUILD_DIR:-$root/build}")  # an existing build folder may be reused
cmake -S "$root" -B "$build" >/dev/null
cmake --build "$build" -j"$(nproc)" --target quillmark

season=$(mktemp -d "${TMPDIR:-/tmp}/quillmark-shots.XXXXXX")
trap 'rm -rf "$season"' EXIT
cp "$root"/data/sample/*.STN "$season"/
cat >"$season/shots.script" <<'STEPS'
# Choose races 1 to 6 and 9, look at each screen.
click 40 48
click 120 48
click 200 48
click 280 48
click 360 48
click 440 48
click 120 76
shot selection.png
click 537 272
click 100 314
shot standings.png
click 319 315
shot category.png
hold 520 245 2 5
shot category-scrolled.png
click 319 329
click 365 271
shot driver.png
click 559 329
STEPS
(cd "$season" && "$build/quillmark" --script shots.script)
mkdir -p "$root/docs/screenshots"
cp "$season"/*.png "$root/docs/screenshots/"
ls "$root/docs/screenshots"
