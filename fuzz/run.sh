#!/bin/sh
# Builds the standings fuzz target with clang into BUILD_DIR and runs it for
# SECONDS (default 60). Exits non-zero when the fuzzer finds a crash; the
# crashing input is left in BUILD_DIR/artifacts/. Further arguments go to the
# fuzzer. QM_WERROR=ON in the environment makes compiler warnings errors.
set -eu
if [ $# -lt 1 ]; then
  echo "usage: $0 BUILD_DIR [SECONDS] [fuzzer options...]" >&2
  exit 2
fi
build_dir=$1
seconds=${2:-60}
[ $# -ge 2 ] && shift 2 || shift 1
here=$(cd "$(dirname "$0")" && pwd)

CXX=${QM_FUZZ_CXX:-clang++} cmake -S "$here" -B "$build_dir" -DQM_WERROR="${QM_WERROR:-OFF}" >/dev/null
cmake --build "$build_dir" -j"$(nproc)"

mkdir -p "$build_dir/corpus" "$build_dir/artifacts"
# New inputs go to the build dir's corpus; the seed corpus stays untouched.
exec "$build_dir/standings_fuzz" -max_total_time="$seconds" -max_len=8192 -timeout=10 \
  -print_final_stats=1 -artifact_prefix="$build_dir/artifacts/" "$@" \
  "$build_dir/corpus" "$here/corpus"
