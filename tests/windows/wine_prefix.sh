#!/usr/bin/env bash
# The Wine prefix of the Windows tests (WINEPREFIX): "make" makes it unless it
# is there already; "make-null" makes one whose windows go to Wine's null
# display driver (no X server: the desktop program's unit tests); "stop"
# waits until its server has ended, so that nothing of the tests is left
# running.
# Usage: wine_prefix.sh make|make-null|stop LOADER WINESERVER
set -euo pipefail
action=$1 loader=$2 server=$3
: "${WINEPREFIX:?WINEPREFIX must name the prefix}"
case $action in
make | make-null)
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    mkdir -p "$WINEPREFIX"
    # No X server for a prefix that never draws.
    if [ "$action" = make-null ]; then unset DISPLAY; fi
    "$loader" wineboot --init >/dev/null 2>&1
  fi
  "$server" -w
  if [ "$action" = make-null ] && ! grep -q '"Graphics"="null"' "$WINEPREFIX/user.reg"; then
    printf '%s\r\n' 'REGEDIT4' '' '[HKEY_CURRENT_USER\Software\Wine\Drivers]' \
      '"Graphics"="null"' >"$WINEPREFIX/null-display.reg"
    "$loader" regedit "$WINEPREFIX/null-display.reg" >/dev/null 2>&1
    "$server" -w
  fi
  test -f "$WINEPREFIX/system.reg"
  ;;
stop)
  "$server" -w
  ;;
*)
  echo "usage: wine_prefix.sh make|make-null|stop LOADER WINESERVER" >&2
  exit 2
  ;;
esac
