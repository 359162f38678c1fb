#!/usr/bin/env bash
# The Wine prefix of the Windows tests (WINEPREFIX): "make" makes it unless it
# is there already; "make-null" makes one whose windows go to Wine's null
# display driver (no X server: the desktop program's unit tests); "stop"
# ends its server and waits until it has ended, so that nothing of the tests
# is left running.
# Usage: wine_prefix.sh make|make-null|stop LOADER WINESERVER
set -euo pipefail
action=$1 loader=$2 server=$3
: "${WINEPREFIX:?WINEPREFIX must name the prefix}"
case $action in
make | make-null)
  # A server left running by an interrupted run (no test runs yet).
  "$server" -k 2>/dev/null || true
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
  # One server for all the tests, until "stop": a server that ends with its
  # last program can be ending just as the next test's program connects to
  # it, which then fails ("recvmsg: Connection reset by peer").
  # Wine's own processes, which stay with that server, start here, so that
  # they hold no test's output open.
  if [ "$action" = make ]; then
    "$server" -p </dev/null >/dev/null 2>&1
    "$loader" cmd.exe /c exit </dev/null >/dev/null 2>&1
  fi
  ;;
stop)
  "$server" -k 2>/dev/null || true
  "$server" -w
  ;;
*)
  echo "usage: wine_prefix.sh make|make-null|stop LOADER WINESERVER" >&2
  exit 2
  ;;
esac
