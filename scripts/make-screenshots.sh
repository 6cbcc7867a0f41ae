#!/usr/bin/env bash
# Regenerates the screenshots of the user guide (docs/screenshots/) from the
# program's current output on the sample season, through the automation mode
# and the steps of docs/screenshots.script, and the season page of
# `quillmark report -f html` as headless Chromium shows it (season-page.png;
# not compared by --check, as its pixels depend on the browser's fonts).
#   scripts/make-screenshots.sh                 build, then write the screenshots
#   scripts/make-screenshots.sh --check BINARY  only compare BINARY's screenshots
#                                               with the committed ones
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

if [[ "${1:-}" == "--check" ]]; then
  quillmark=$(realpath "$2")
else
  "$root/scripts/install-deps.sh"
  build=$(realpath -m "${QM_BUILD_DIR:-$root/build}")  # an existing build folder may be reused
  [[ -f "$build/CMakeCache.txt" ]] || cmake -S "$root" -B "$build" -DQM_BUILD_TESTS=OFF >/dev/null
  cmake --build "$build" -j"$(nproc)" --target quillmark
  quillmark=$build/quillmark
fi

season=$(mktemp -d "${TMPDIR:-/tmp}/quillmark-shots.XXXXXX")
trap 'rm -rf "$season"' EXIT
cp "$root"/data/sample/*.STN "$season"/
(cd "$season" && "$quillmark" --script "$root/docs/screenshots.script")

if [[ "${1:-}" == "--check" ]]; then
  for shot in "$season"/*.png; do
    if ! cmp -s "$shot" "$root/docs/screenshots/$(basename "$shot")"; then
      echo "docs/screenshots/$(basename "$shot") is not the program's current output;" \
           "run scripts/make-screenshots.sh" >&2
      exit 1
    fi
  done
  echo "The screenshots of the user guide are current."
  exit 0
fi
mkdir -p "$root/docs/screenshots"
cp "$season"/*.png "$root/docs/screenshots/"

# The page's heading is the season folder's name.
league="$season/page/Quillmark Cup"
mkdir -p "$league"
cp "$root"/data/sample/*.STN "$league"/
"$quillmark" report -C "$league" -o "$season/page" -f html
if command -v chromium >/dev/null; then
  timeout 120 chromium --headless --no-sandbox --disable-gpu --hide-scrollbars \
    --user-data-dir="$season/chromium" --window-size=1000,1300 \
    --screenshot="$root/docs/screenshots/season-page.png" "file://$season/page/season.html" \
    >/dev/null 2>&1
else
  echo "No chromium: docs/screenshots/season-page.png is left as it is." >&2
fi
ls "$root/docs/screenshots"
