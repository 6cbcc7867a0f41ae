#!/usr/bin/env bash
# Builds Quillmark and runs it on the sample season in a scratch folder, so
# that its reports never land in the repository. Without a display it runs
# the same season through the automation mode: every race chosen, every
# report saved, a screenshot of each screen.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build" -DQM_BUILD_TESTS=OFF >/dev/null
cmake --build "$root/build" -j"$(nproc)" --target quillmark

season=$(mktemp -d "${TMPDIR:-/tmp}/quillmark-season.XXXXXX")
cp "$root"/data/sample/*.STN "$season"/
cd "$season"
if [[ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]]; then
  echo "Season folder: $season"
  status=0
  "$root/build/quillmark" || status=$?
  # Status 2: the display could not be opened; fall back to the automation mode.
  [[ $status -ne 2 ]] && exit "$status"
fi

echo "No display available: running the sample season through the automation mode."
status=0
"$root/build/quillmark" --script "$root/data/sample/tour.script" || status=$?
echo "Quillmark ended with status $status."
echo "Reports, screenshots (*.png) and text grids (*.grid) are in: $season"
ls "$season"
exit "$status"
