#!/usr/bin/env bash
# Installs what is missing, builds Quillmark twice (a normal build and one
# with AddressSanitizer and UndefinedBehaviorSanitizer) and runs every test,
# then runs the standings-file fuzzer for a bounded time and checks the
# Debian package.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)
"$root/scripts/install-deps.sh" --test

echo "== The core never includes SDL"
if grep -rnE '#include *[<"]SDL' "$root"/{app,console,discovery,season,results,reports} \
     "$root"/host/*.h "$root"/host/*.cpp "$root"/host/headless 2>/dev/null; then
  echo "SDL included outside host/sdl" >&2
  exit 1
fi

run_build() {
  local dir=$1; shift
  cmake -S "$root" -B "$dir" -DQM_BUILD_BENCH=ON "$@" >/dev/null
  cmake --build "$dir" -j"$jobs"
  (cd "$dir" && ctest --output-on-failure -j"$jobs" --timeout 600)
}

echo "== Normal build"
run_build "$root/build-test"

echo "== AddressSanitizer and UndefinedBehaviorSanitizer build"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
run_build "$root/build-sanitize" -DQM_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug

echo "== Fuzzing the standings-file reader"
bash "$root/fuzz/run.sh" "$root/build-fuzz" "${QM_FUZZ_SECONDS:-60}"

echo "== The Debian package: install, manual page, desktop entry, sample season"
bash "$root/scripts/package-test.sh" "$root/build-package"
