#!/usr/bin/env bash
# Runs a Windows program under Wine, with the settings of the Windows build's
# tests: the prefix QM_WINEPREFIX (by default wine-prefix in the build folder,
# the current folder when ctest runs), Wine's own messages off, no Mono or
# Gecko installer, no menu entries or file types of Wine's (winemenubuilder),
# a home folder inside the prefix, so that nothing is written to the user's,
# a UTF-8 locale. The program's exit status is Wine's.
#   wine-run.sh PROGRAM.exe ARGUMENT...
# Exit status 77 when Wine is not installed.
set -euo pipefail
wine=$(command -v wine64 || echo /usr/lib/wine/wine64)
if [[ ! -x $wine ]]; then
  echo "SKIP: Wine (wine64) is not installed"
  exit 77
fi
export WINEPREFIX=${QM_WINEPREFIX:-$PWD/wine-prefix}
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe="
export LANG=C.UTF-8 LC_ALL=C.UTF-8
export HOME=$WINEPREFIX/home XDG_CONFIG_HOME=$WINEPREFIX/home/.config XDG_DATA_HOME=$WINEPREFIX/home/.local/share
# The first run makes the prefix; runs side by side wait for it.
mkdir -p "$WINEPREFIX" "$HOME"
(
  flock 9
  [[ -f $WINEPREFIX/system.reg ]] || "$wine" wineboot --init >/dev/null 2>&1
) 9>"$WINEPREFIX/.made"
exec "$wine" "$@"
