#!/usr/bin/env bash
# The Wine prefix of the Windows tests (WINEPREFIX): "make" makes it unless it
# is there already; "stop" waits until its server has ended, so that nothing
# of the tests is left running.
# Usage: wine_prefix.sh make|stop LOADER WINESERVER
set -euo pipefail
action=$1 loader=$2 server=$3
: "${WINEPREFIX:?WINEPREFIX must name the prefix}"
case $action in
make)
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    mkdir -p "$WINEPREFIX"
    "$loader" wineboot --init >/dev/null 2>&1
  fi
  "$server" -w
  test -f "$WINEPREFIX/system.reg"
  ;;
stop)
  "$server" -w
  ;;
*)
  echo "usage: wine_prefix.sh make|stop LOADER WINESERVER" >&2
  exit 2
  ;;
esac
