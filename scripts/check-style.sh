#!/usr/bin/env bash
# The house gates that need no test run: the core never includes SDL, the
# calculation, the readers and the publishing never include the screen, every
# C++ file is formatted as .clang-format says, shellcheck finds nothing in the
# shell scripts, and clang-tidy (.clang-tidy) finds nothing in the project's own
# sources and headers. Exits non-zero on the first gate that fails.
#   scripts/check-style.sh [BUILD_DIR]
# BUILD_DIR holds the compile database clang-tidy reads (default build-test;
# configured when it has none). scripts/test.sh runs this first.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m "${1:-$root/build-test}")
jobs=${QM_STYLE_JOBS:-4}

echo "== The core never includes SDL"
if grep -rnE '#include *[<"]SDL' \
     "$root"/{app,base,text,files,console,discovery,season,readers,results,reports,publish} \
     "$root"/host/*.h "$root"/host/*.cpp "$root"/host/headless 2>/dev/null; then
  echo "SDL included outside host/sdl" >&2
  exit 1
fi

echo "== The calculation never includes the screen"
# console/ (the screen) and host/ (the host and its hosts) are the layers
# above base/, files/ and text/, which are all the calculation, the readers
# and the publishing may stand on.
if grep -rnE '#include *[<"](console|host)/' "$root"/{season,readers,reports,publish}; then
  echo "The screen included in season/, readers/, reports/ or publish/: return what went" \
       "wrong and let the flow (app/) or the screens (discovery/, results/) show it" >&2
  exit 1
fi

# The project's C++ files: tracked ones and new ones not ignored.
mapfile -t sources < <(git -C "$root" ls-files --cached --others --exclude-standard \
                         '*.cpp' '*.h' | sed "s#^#$root/#")

echo "== Formatting (clang-format)"
if ! clang-format --dry-run --Werror "${sources[@]}"; then
  echo "Not formatted; fix with: clang-format -i FILE..." >&2
  exit 1
fi

echo "== Shell scripts (shellcheck)"
mapfile -t scripts < <(git -C "$root" ls-files --cached --others --exclude-standard \
                         'scripts/*' '.ci/*' fuzz/run.sh 'tests/*.sh' | sed "s#^#$root/#")
if ! shellcheck --external-sources "${scripts[@]}"; then
  echo "shellcheck found the problems above" >&2
  exit 1
fi

echo "== Names and bug patterns (clang-tidy)"
if [[ ! -f "$build/compile_commands.json" ]]; then
  cmake -S "$root" -B "$build" -DQM_BUILD_BENCH=ON >/dev/null
fi
# Headers count only in the project's own folders, never in a build folder.
folders=$(printf '%s\n' "${sources[@]#"$root"/}" | cut -d/ -f1 | sort -u | paste -sd'|')
header_filter="^$root/($folders)/"
# The compiled files of the database (not the generated font table), and the
# fuzz target, which its own project builds with a fixed set of flags.
mapfile -t compiled < <(grep -o '"file": *"[^"]*"' "$build/compile_commands.json" |
                          cut -d'"' -f4 | grep "^$root/" | grep -v "^$build/" | sort -u)
quiet_tidy() {
  # clang-tidy counts the warnings it suppressed in system headers; drop that line.
  clang-tidy --quiet --warnings-as-errors='*' --header-filter="$header_filter" "$@" \
    2> >(grep -vE '^[0-9]+ warnings? (and [0-9]+ errors? )?generated\.$' >&2)
}
export -f quiet_tidy
export header_filter
status=0
# The inner bash expands "$0" and "$@", not this one.
# shellcheck disable=SC2016
printf '%s\n' "${compiled[@]}" |
  xargs -P "$jobs" -n 4 bash -c 'quiet_tidy -p "$0" "$@"' "$build" || status=1
for target in "$root"/fuzz/*_fuzz.cpp; do
  quiet_tidy "$target" -- -std=c++20 -I"$root" || status=1
done
if [[ $status -ne 0 ]]; then
  echo "clang-tidy found the problems above" >&2
  exit 1
fi
echo "Style gates passed"
