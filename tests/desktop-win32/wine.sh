# shellcheck shell=bash
# Sourced by the scripts that run the Windows programs under Wine: a Wine
# prefix of their own (made once, then reused), with "Courier New" and
# "Arial" drawn in the Liberation faces, and its wineserver stopped at the
# end. Sources xdesktop.sh for Xvfb, openbox and xdotool.

# shellcheck source=../support/xdesktop.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/xdesktop.sh"

WINE=${WINE:-/usr/lib/wine/wine64}
WINESERVER=${WINESERVER:-/usr/lib/wine/wineserver}
export WINEDEBUG=-all

# Exits with 77 (skipped) when Wine is missing.
require_wine() {
  if [ ! -x "$WINE" ] || [ ! -x "$WINESERVER" ]; then
    echo "SKIPPED: Wine is missing (package wine64)"
    exit 77
  fi
}

# Makes the prefix given the one in use, creating it (10-30 s) when it is
# not there yet.
prepare_wine_prefix() {
  export WINEPREFIX=$1
  # No menu entries or file associations on the host for programs installed
  # into the prefix.
  export WINEDLLOVERRIDES="winemenubuilder.exe=d"
  if [ ! -f "$WINEPREFIX/.korvessa-ready" ]; then
    mkdir -p "$WINEPREFIX"
    "$WINE" wineboot --init >/dev/null 2>&1 || true
    "$WINESERVER" -w
    local fonts=$WINEPREFIX/korvessa-fonts.reg
    printf '%s\r\n' 'REGEDIT4' '' \
      '[HKEY_CURRENT_USER\Software\Wine\Fonts\Replacements]' \
      '"Courier New"="Liberation Mono"' '"Arial"="Liberation Sans"' >"$fonts"
    "$WINE" regedit "$fonts" >/dev/null 2>&1
    "$WINESERVER" -w
    touch "$WINEPREFIX/.korvessa-ready"
  fi
}

# Ends the programs of the prefix in use (only ours: the prefix is private).
stop_wine() {
  [ -n "${WINEPREFIX:-}" ] && "$WINESERVER" -k 2>/dev/null || true
}
