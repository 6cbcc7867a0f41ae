#!/usr/bin/env bash
# Cross-compiles Quillmark for 64-bit Windows with mingw-w64 and packs it:
# quillmark-VERSION-windows-x64.zip and quillmark-VERSION-windows-x64-setup.exe
# (NSIS), in BUILD_DIR (build-windows by default).
#   scripts/build-windows.sh [BUILD_DIR]
# It installs the Debian packages it needs (scripts/install-deps.sh --windows).
# The libraries Debian ships only for Linux (SDL2, libpng, libxlsxwriter,
# pugixml, utf8proc, libcsv, and GoogleTest for the tests) are built for
# Windows from Debian's own source packages, each once per version, under
# BUILD_DIR/deps. The build-time generators (the font table, the icons) run
# from a Linux build of their own, BUILD_DIR/host-tools.
# QM_JOBS sets the parallel jobs (default: every processor); QM_WINDOWS_TESTS=OFF
# leaves the unit tests out. Exits with status 77 when mingw-w64, NSIS or Wine
# cannot be installed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(mkdir -p "${1:-$root/build-windows}" && cd "${1:-$root/build-windows}" && pwd)
jobs=${QM_JOBS:-$(nproc)}
toolchain=$root/cmake/mingw-w64.cmake

if ! "$root/scripts/install-deps.sh" || ! "$root/scripts/install-deps.sh" --windows; then
  echo "SKIP: mingw-w64, NSIS or Wine cannot be installed here; no Windows build"
  exit 77
fi

# --- Debian's source packages, through a source list of our own --------------
# The deb-src entries are the machine's own deb entries, so the sources match
# the release the machine runs; the system's apt configuration is left alone.
apt_dir=$build/deps/apt
apt_options=(-o "Dir::Etc::SourceList=$apt_dir/none.list" -o "Dir::Etc::SourceParts=$apt_dir/sources"
             -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache")
prepare_source_list() {
  [[ -f $apt_dir/lists/.updated ]] && return 0
  rm -rf "$apt_dir" && mkdir -p "$apt_dir/sources" "$apt_dir/lists/partial" "$apt_dir/cache"
  : >"$apt_dir/none.list"
  local file
  for file in /etc/apt/sources.list.d/*.sources; do
    [[ -e $file ]] || continue
    # The stanzas that list deb packages, as deb-src (deb822: blank lines part them).
    awk 'BEGIN { RS = ""; ORS = "\n\n" }
         { n = split($0, lines, "\n"); out = ""; keep = 0
           for (i = 1; i <= n; i++) {
             if (lines[i] ~ /^Types:/) {
               if ((" " lines[i] " ") ~ / deb /) keep = 1
               lines[i] = "Types: deb-src"
             }
             out = out lines[i] "\n"
           }
           if (keep) printf "%s\n", out }' "$file" >"$apt_dir/sources/$(basename "$file")"
  done
  if [[ -f /etc/apt/sources.list ]]; then
    sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' /etc/apt/sources.list \
      >"$apt_dir/sources/machine.list"
  fi
  apt-get "${apt_options[@]}" update -qq
  touch "$apt_dir/lists/.updated"
}

# The version apt-get source would fetch for a source package.
source_version() {
  apt-get "${apt_options[@]}" source --print-uris "$1" 2>/dev/null |
    sed -n "s/^'[^']*' $1_\(.*\)\.dsc .*/\1/p" | head -n 1
}

# Builds one library for Windows into deps/NAME-VERSION, once per version.
# The builder gets the unpacked source folder and the prefix.
deps_prefixes=()
build_dependency() {
  local name=$1 builder=$2 version prefix log
  version=$(source_version "$name")
  [[ -n $version ]] || { echo "No source package $name in the machine's apt sources" >&2; exit 1; }
  prefix=$build/deps/$name-$version
  if [[ ! -f $prefix/.built ]]; then
    echo "== Building $name $version for Windows"
    local work=$build/deps/work/$name
    rm -rf "$work" "$prefix" && mkdir -p "$work"
    log=$work/build.log
    if ! (cd "$work" && apt-get "${apt_options[@]}" source -qq "$name" &&
          "$builder" "$(find "$work" -mindepth 1 -maxdepth 1 -type d | head -n 1)" "$prefix") \
          >"$log" 2>&1; then
      tail -n 40 "$log" >&2
      echo "Building $name for Windows failed; the whole log: $log" >&2
      exit 1
    fi
    install -D -m 644 "$(find "$work" -mindepth 3 -maxdepth 3 -path '*/debian/copyright' | head -n 1)" \
      "$prefix/share/licenses/$name.txt"
    touch "$prefix/.built"
    rm -rf "$work"
  fi
  deps_prefixes+=("$prefix")
}

# A CMake project built in BUILD_FOLDER from SOURCE and installed in PREFIX.
cmake_dependency_in() {
  local folder=$1 source=$2 prefix=$3; shift 3
  local prefixes
  prefixes=$(IFS=";"; echo "${deps_prefixes[*]}")
  cmake -S "$source" -B "$folder" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DQM_WINDOWS_DEPS="$prefixes" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DBUILD_SHARED_LIBS=OFF "$@"
  cmake --build "$folder" -j"$jobs"
  cmake --install "$folder"
}
cmake_dependency() {
  local source=$1 prefix=$2; shift 2
  cmake_dependency_in "$source/qm-build" "$source" "$prefix" "$@"
}
build_sdl2() { cmake_dependency "$1" "$2" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF; }
build_libpng() { cmake_dependency "$1" "$2" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF; }
build_xlsxwriter() { cmake_dependency "$1" "$2" -DBUILD_TESTS=OFF -DBUILD_EXAMPLES=OFF; }
build_pugixml() { cmake_dependency "$1" "$2"; }
build_utf8proc() { cmake_dependency "$1" "$2" -DUTF8PROC_INSTALL=ON; }
# libcsv is one C file (its autotools build would need the autotools).
build_libcsv() {
  local source=$1 prefix=$2
  mkdir -p "$prefix/lib" "$prefix/include"
  x86_64-w64-mingw32-gcc-posix -O2 -c "$source/libcsv.c" -o "$source/libcsv.o"
  x86_64-w64-mingw32-gcc-ar-posix rcs "$prefix/lib/libcsv.a" "$source/libcsv.o"
  cp "$source/csv.h" "$prefix/include/"
}

# GoogleTest, for the unit tests of the Windows build: Debian's googletest
# package is its source (/usr/src/googletest).
build_googletest() {
  local version prefix
  version=$(dpkg-query -W -f='${Version}' googletest)
  prefix=$build/deps/googletest-$version
  if [[ ! -f $prefix/.built ]]; then
    echo "== Building googletest $version for Windows"
    rm -rf "$prefix" "$build/deps/work/googletest"
    if ! cmake_dependency_in "$build/deps/work/googletest" /usr/src/googletest "$prefix" \
         -Dgtest_disable_pthreads=OFF >"$build/deps/googletest.log" 2>&1; then
      tail -n 40 "$build/deps/googletest.log" >&2
      exit 1
    fi
    touch "$prefix/.built"
    rm -rf "$build/deps/work/googletest"
  fi
  deps_prefixes+=("$prefix")
}

prepare_source_list
build_dependency libsdl2 build_sdl2
build_dependency libpng1.6 build_libpng
build_dependency libxlsxwriter build_xlsxwriter
build_dependency pugixml build_pugixml
build_dependency utf8proc build_utf8proc
build_dependency libcsv build_libcsv
build_googletest
echo "Libraries for Windows: ${deps_prefixes[*]}"

# --- The build-time generators, built for this machine -------------------------
echo "== The build-time generators"
cmake -S "$root" -B "$build/host-tools" -DQM_BUILD_TESTS=OFF -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build/host-tools" -j"$jobs" --target qm_fontgen make_icon >/dev/null

# --- The program for Windows ----------------------------------------------------
echo "== Quillmark for Windows"
prefixes=$(IFS=";"; echo "${deps_prefixes[*]}")
cmake -S "$root" -B "$build/program" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
  -DQM_WINDOWS_DEPS="$prefixes" -DQM_HOST_TOOLS="$build/host-tools/host-tools.cmake" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQM_WERROR=ON -DQM_BUILD_TESTS="${QM_WINDOWS_TESTS:-ON}" \
  >/dev/null
cmake --build "$build/program" -j"$jobs"

# --- The zip and the installer ------------------------------------------------------
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/program/CMakeCache.txt")
name=quillmark-$version-windows-x64
stage=$build/stage/$name
rm -rf "$build/stage" && cmake --install "$build/program" --prefix "$stage" --strip >/dev/null
rm -f "$build/$name.zip"
(cd "$build/stage" && find "$name" -print | LC_ALL=C sort | zip -q -X -9 "$build/$name.zip" -@)
makensis -V2 -DVERSION="$version" -DSTAGE="$stage" -DOUTFILE="$build/$name-setup.exe" \
  "$root/dist/windows/installer.nsi"
echo "Built $build/$name.zip and $build/$name-setup.exe"
