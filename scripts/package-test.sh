#!/usr/bin/env bash
# Builds the Debian package and checks what it installs: the desktop entry is
# valid, the manual page renders, and the packaged program runs the sample
# season in a scratch folder. As root it installs the package with apt-get
# (which also proves its dependencies resolve) and removes it again; otherwise
# it checks the unpacked package.
#   scripts/package-test.sh [BUILD_DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m "${1:-$root/build-package}")

cmake -S "$root" -B "$build" -DQM_BUILD_TESTS=OFF -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j"$(nproc)"
(cd "$build" && rm -f quillmark_*.deb && cpack -G DEB >/dev/null)
deb=$(ls "$build"/quillmark_*.deb)
echo "Package: $deb"

depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for library in libsdl2 libpng; do
  grep -q "$library" <<<"$depends" || { echo "missing dependency on $library" >&2; exit 1; }
done

scratch=$(mktemp -d "${TMPDIR:-/tmp}/quillmark-package.XXXXXX")
installed=false
cleanup() {
  $installed && apt-get remove -y -qq quillmark >/dev/null
  rm -rf "$scratch"
}
trap cleanup EXIT

if [[ $(id -u) -eq 0 ]]; then
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$deb" >/dev/null
  installed=true
  prefix=/
else
  dpkg-deb -x "$deb" "$scratch/root"
  prefix=$scratch/root
fi

desktop-file-validate "$prefix/usr/share/applications/quillmark.desktop"
for size in 16 32 48 256; do
  test -s "$prefix/usr/share/icons/hicolor/${size}x${size}/apps/quillmark.png"
done
man -l "$prefix/usr/share/man/man1/quillmark.1.gz" >"$scratch/manual.txt"
grep -q "QUILLMARK" "$scratch/manual.txt"
if $installed; then
  man -P cat quillmark >/dev/null
fi

mkdir "$scratch/season"
cp "$prefix"/usr/share/doc/quillmark/sample/*.STN "$scratch/season/"
(cd "$scratch/season" && "$prefix/usr/bin/quillmark" --script "$root/data/sample/tour.script")
test -s "$scratch/season/SUMMARY.TXT"
test ! -e "$scratch/season/SEASON.TXT"
"$prefix/usr/bin/quillmark" --version
echo "Package checks passed."
