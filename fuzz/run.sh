#!/bin/sh
# Builds the fuzz targets with clang into BUILD_DIR and runs each of them for
# SECONDS (default 60), side by side. Exits non-zero when a fuzzer finds a
# crash; the crashing input is left in BUILD_DIR/artifacts/NAME/ and the
# fuzzer's output in BUILD_DIR/NAME.log. Further arguments go to every fuzzer.
# QM_WERROR=ON in the environment makes compiler warnings errors.
set -eu
if [ $# -lt 1 ]; then
  echo "usage: $0 BUILD_DIR [SECONDS] [fuzzer options...]" >&2
  exit 2
fi
build_dir=$1
seconds=${2:-60}
if [ $# -ge 2 ]; then shift 2; else shift 1; fi
here=$(cd "$(dirname "$0")" && pwd)

CXX=${QM_FUZZ_CXX:-clang++} cmake -S "$here" -B "$build_dir" -DQM_WERROR="${QM_WERROR:-OFF}" >/dev/null
cmake --build "$build_dir" -j"$(nproc)"

pids=""
for source in "$here"/*_fuzz.cpp; do
  name=$(basename "$source" .cpp)
  seeds="$here/corpus/${name%_fuzz}"
  mkdir -p "$build_dir/corpus/$name" "$build_dir/artifacts/$name" "$seeds"
  # New inputs go to the build dir's corpus; the seed corpus stays untouched.
  "$build_dir/$name" -max_total_time="$seconds" -max_len=8192 -timeout=10 \
    -print_final_stats=1 -artifact_prefix="$build_dir/artifacts/$name/" "$@" \
    "$build_dir/corpus/$name" "$seeds" >"$build_dir/$name.log" 2>&1 &
  pids="$pids $!:$name"
done

status=0
for entry in $pids; do
  if wait "${entry%%:*}"; then
    echo "fuzz ${entry#*:}: no crash in ${seconds} s"
  else
    echo "fuzz ${entry#*:}: FAILED; the end of its log:" >&2
    tail -n 40 "$build_dir/${entry#*:}.log" >&2
    status=1
  fi
done
exit $status
