#!/usr/bin/env bash
# Builds the Debian package and checks it: lintian finds no error, warning or
# information it is not told to expect by the package's own overrides, the
# desktop entry is valid and so is the AppStream metainfo, offline and online,
# the launcher answers --version, the manual pages render, the
# icons, copyright and changelog are there, and the packaged program runs the
# packaged example script on the sample season in a scratch folder and opens
# its window on a virtual display (when Xvfb and xdotool are there). As root,
# when no Quillmark is installed yet, it installs the package with apt-get
# (which also proves its dependencies resolve) and purges it again; otherwise
# it checks the unpacked package and leaves the installed one alone.
# The package is built as the defaults make it (no maintainer address, no
# published screenshots) unless CMake options after the folder say otherwise,
# e.g. -DQM_MAINTAINER_CONTACT=ADDRESS or -DQM_SCREENSHOT_URL=URL.
#   scripts/package-test.sh [BUILD_DIR [CMAKE_OPTION...]]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m "${1:-$root/build-package}")
shift $(($# > 0 ? 1 : 0))

cmake -S "$root" -B "$build" -DQM_BUILD_TESTS=OFF -DCMAKE_BUILD_TYPE=Release \
  -DQM_MAINTAINER_CONTACT= -DQM_SCREENSHOT_URL= "$@" >/dev/null
cmake --build "$build" -j"${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
(cd "$build" && rm -f quillmark_*.deb && cpack -G DEB >/dev/null)
deb=$(ls "$build"/quillmark_*.deb)
echo "Package: $deb"

depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for library in libsdl2 libpng; do
  grep -q "$library" <<<"$depends" || { echo "missing dependency on $library" >&2; exit 1; }
done

maintainer=$(dpkg-deb -f "$deb" Maintainer)
echo "Maintainer: $maintainer"
if ! grep -q "^QM_MAINTAINER_CONTACT:STRING=." "$build/CMakeCache.txt"; then
  grep -q "no maintainer" <<<"$maintainer" || { echo "a maintainer is claimed" >&2; exit 1; }
fi

# Information tags count too; the package's overrides are the only exceptions,
# and an override that no longer matches is reported (and fails) as well.
lintian --no-cfg --ignore-lintian-env --display-info --fail-on error,warning,info "$deb"

scratch=$(mktemp -d "${TMPDIR:-/tmp}/quillmark-package.XXXXXX")
installed=false
cleanup() {
  $installed && apt-get purge -y -qq quillmark >/dev/null
  rm -rf "$scratch"
}
trap cleanup EXIT

if [[ $(id -u) -eq 0 ]] && ! dpkg-query -W -f='${Status}' quillmark 2>/dev/null |
                             grep -q "install ok installed"; then
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$deb" >/dev/null
  installed=true
  prefix=/
else
  dpkg-deb -x "$deb" "$scratch/root"
  prefix=$scratch/root
  echo "Checking the unpacked package (not root, or a Quillmark is installed already)"
fi

desktop-file-validate "$prefix/usr/share/applications/quillmark.desktop"
metainfo=$prefix/usr/share/metainfo/org.quillmark.quillmark.metainfo.xml
appstreamcli validate --no-net "$metainfo"
appstreamcli validate "$metainfo"  # may go online: every address it names must answer
if ! grep -q "^QM_SCREENSHOT_URL:STRING=." "$build/CMakeCache.txt"; then
  ! grep -q "<screenshots>" "$metainfo" || { echo "screenshots listed at no address" >&2; exit 1; }
fi
test -s "$prefix/usr/share/lintian/overrides/quillmark"
"$prefix/usr/bin/quillmark-launcher" --version | grep -qx "quillmark-launcher $(dpkg-deb -f "$deb" Version)"
for size in 16 32 48 256; do
  test -s "$prefix/usr/share/icons/hicolor/${size}x${size}/apps/quillmark.png"
done
grep -q "<svg" "$prefix/usr/share/icons/hicolor/scalable/apps/quillmark.svg"
doc=$prefix/usr/share/doc/quillmark
grep -q "^License: Expat" "$doc/copyright"
grep -q "Lat15-VGA14" "$doc/copyright"
zcat "$doc/changelog.gz" | head -n 1 | grep -q "^quillmark ("
# Every picture the guide shows is installed where its link points.
grep -o '](docs/screenshots/[^)]*)' "$doc/README.md" | tr -d '()]' | while read -r picture; do
  test -s "$doc/$picture" || { echo "the guide's $picture is not installed" >&2; exit 1; }
done
for page in quillmark quillmark-launcher; do
  man -l "$prefix/usr/share/man/man1/$page.1.gz" >"$scratch/$page.txt"
  grep -q "^NAME" "$scratch/$page.txt"
  if $installed; then
    man -P cat "$page" >/dev/null
  fi
done

mkdir "$scratch/season"
cp "$doc"/examples/*.STN "$scratch/season/"
(cd "$scratch/season" && "$prefix/usr/bin/quillmark" --script "$doc/examples/tour.script")
test -s "$scratch/season/SUMMARY.TXT"
test ! -e "$scratch/season/SEASON.TXT"
"$prefix/usr/bin/quillmark" --version

# The packaged program opens its window through the packaged window module:
# on a virtual display it shows a window named after the folder, and a stop
# request ends it through the clean-up.
check_window() {
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$scratch/display" 2>/dev/null &
  xvfb_pid=$!
  for _ in $(seq 100); do [[ -s "$scratch/display" ]] && break; sleep 0.1; done
  local status=0 window
  (cd "$scratch/season" && DISPLAY=":$(head -n 1 "$scratch/display")" SDL_AUDIODRIVER=dummy \
    exec "$prefix/usr/bin/quillmark") 2>"$scratch/window.err" &
  local app_pid=$!
  window=$(DISPLAY=":$(head -n 1 "$scratch/display")" timeout 10 \
    xdotool search --sync --onlyvisible --pid "$app_pid" 2>/dev/null | head -n 1) || true
  kill -TERM "$app_pid" 2>/dev/null || true
  wait "$app_pid" || status=$?
  kill -TERM "$xvfb_pid"
  wait "$xvfb_pid" 2>/dev/null || true
  if [[ -z "$window" || $status -ne 0 ]]; then
    echo "the packaged program opened no window (status $status): $(cat "$scratch/window.err")" >&2
    exit 1
  fi
  echo "The packaged program opened its window."
}
if command -v Xvfb >/dev/null && command -v xdotool >/dev/null; then
  check_window
else
  echo "SKIP: Xvfb or xdotool missing; the window is not opened"
fi
echo "Package checks passed."
