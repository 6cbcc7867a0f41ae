#!/usr/bin/env bash
# Regenerates the screenshots of the user guide (docs/screenshots/) from the
# program's current output on the sample season, through the automation mode
# and the steps of docs/screenshots.script.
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
ls "$root/docs/screenshots"
