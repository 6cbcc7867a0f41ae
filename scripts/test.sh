#!/usr/bin/env bash
# Installs what is missing, runs the style gates, builds Quillmark twice with
# warnings as errors (a normal build and one with AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs every test, then runs the standings-file
# fuzzer for a bounded time and checks the Debian package; last, it builds the
# Windows program and tests it under Wine against the Linux build.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)
"$root/scripts/install-deps.sh" --test

# The style gates first (the SDL and screen boundaries, clang-format, the
# shell scripts' check, clang-tidy); clang-tidy reads the normal build's
# compile database. Run them alone with scripts/check-style.sh.
cmake -S "$root" -B "$root/build-test" -DQM_BUILD_BENCH=ON -DQM_WERROR=ON >/dev/null
QM_STYLE_JOBS=$jobs "$root/scripts/check-style.sh" "$root/build-test"

run_build() {
  local dir=$1; shift
  cmake -S "$root" -B "$dir" -DQM_BUILD_BENCH=ON -DQM_WERROR=ON "$@" >/dev/null
  cmake --build "$dir" -j"$jobs"
  (cd "$dir" && ctest --output-on-failure -j"$jobs" --timeout 600)
}

echo "== Normal build"
run_build "$root/build-test"

echo "== AddressSanitizer and UndefinedBehaviorSanitizer build"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
run_build "$root/build-sanitize" -DQM_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug

echo "== Fuzzing the readers"
QM_WERROR=ON bash "$root/fuzz/run.sh" "$root/build-fuzz" "${QM_FUZZ_SECONDS:-60}"

echo "== The Debian package: install, manual page, desktop entry, sample season"
bash "$root/scripts/package-test.sh" "$root/build-package"

# Skipped where mingw-w64 or Wine cannot be installed; CI (QM_REQUIRE_WINDOWS=1)
# fails instead.
echo "== The Windows build: its unit tests and the program under Wine"
windows_status=0
bash "$root/scripts/build-windows.sh" "$root/build-windows" || windows_status=$?
if ((windows_status == 0)); then
  (cd "$root/build-windows/program" && ctest --output-on-failure -j"$jobs" --timeout 600)
  bash "$root/tests/windows/wine_test.sh" "$root/build-test/quillmark" "$root/build-windows"
elif ((windows_status != 77)) || [[ -n "${QM_REQUIRE_WINDOWS:-}" ]]; then
  exit 1
fi
