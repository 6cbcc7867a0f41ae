#!/usr/bin/env bash
# Installs what is missing, runs the style gates, builds Quillmark twice with
# warnings as errors (a normal build and one with AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs every test, then runs the standings-file
# fuzzer for a bounded time and checks the Debian package.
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
