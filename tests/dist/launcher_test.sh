#!/usr/bin/env bash
# The desktop launcher, with a stand-in folder chooser and a stand-in
# quillmark beside it (none on PATH): it starts that quillmark in the folder
# chosen, remembers the folder and offers it first the next time; a cancelled
# chooser starts nothing. --help and --version print and exit without the
# chooser or the program; another argument is a usage error.
# Usage: launcher_test.sh /path/to/quillmark-launcher (as the build makes it)
set -euo pipefail
LAUNCHER=$(realpath "${1:?usage: $0 /path/to/quillmark-launcher}")
readonly LAUNCHER

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# A PATH of the few tools the launcher needs, and no quillmark.
mkdir -p "$work/path" "$work/install" "$work/home" "$work/season one" "$work/season two"
for tool in cat dirname readlink mkdir; do ln -s "$(command -v "$tool")" "$work/path/$tool"; done
cp "$LAUNCHER" "$work/install/quillmark-launcher"
cat >"$work/install/quillmark" <<'STAND_IN'
#!/bin/sh
pwd >"$QM_TEST_LOG"
STAND_IN
# The chooser logs where it starts and answers $QM_TEST_CHOICE (cancels when empty).
cat >"$work/path/zenity" <<'STAND_IN'
#!/bin/sh
for arg; do case $arg in --filename=*) echo "${arg#--filename=}" >"$QM_TEST_OFFERED";; esac; done
[ -n "$QM_TEST_CHOICE" ] || exit 1
echo "$QM_TEST_CHOICE"
STAND_IN
chmod +x "$work/install/quillmark" "$work/path/zenity"

# Runs the launcher with the chooser's answer $1 and the arguments after it.
launch() {
  local choice=$1
  shift
  rm -f "$work/started" "$work/offered"
  env -i PATH="$work/path" HOME="$work/home" QM_TEST_LOG="$work/started" \
    QM_TEST_OFFERED="$work/offered" QM_TEST_CHOICE="$choice" \
    /bin/sh "$work/install/quillmark-launcher" "$@"
}

# Arguments: what each prints (a pattern of its first line) and its exit status.
while IFS='|' read -r argument first_line expected_status; do
  status=0
  launch "$work/season one" "$argument" >"$work/out" 2>"$work/err" || status=$?
  ((status == expected_status)) || fail "$argument: exit status $status"
  [[ ! -e "$work/offered" && ! -e "$work/started" ]] || fail "$argument opened the chooser"
  cat "$work/out" "$work/err" | head -n 1 | grep -Eq "$first_line" ||
    fail "$argument printed: $(cat "$work/out" "$work/err")"
done <<'CASES'
--help|^Usage: quillmark-launcher|0
-h|^Usage: quillmark-launcher|0
--version|^quillmark-launcher [0-9]+\.[0-9]+\.[0-9]+$|0
--season|unknown argument '--season'|2
CASES
[[ ! -e "$work/home/.local/state/quillmark/last-folder" ]] || fail "an option remembered a folder"

launch "$work/season one"
[[ "$(cat "$work/offered")" == "$work/home/" ]] || fail "first offer: $(cat "$work/offered")"
[[ "$(cat "$work/started")" == "$work/season one" ]] || fail "started in: $(cat "$work/started")"
[[ "$(cat "$work/home/.local/state/quillmark/last-folder")" == "$work/season one" ]] ||
  fail "the folder is not remembered"

launch "$work/season two"
[[ "$(cat "$work/offered")" == "$work/season one/" ]] || fail "second offer: $(cat "$work/offered")"
[[ "$(cat "$work/started")" == "$work/season two" ]] || fail "started in: $(cat "$work/started")"

launch ""
[[ ! -e "$work/started" ]] || fail "a cancelled chooser started quillmark"
echo "PASS"
