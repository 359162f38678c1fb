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
# not there yet. Wine links the prefix's Desktop and Documents to folders of
# HOME when it makes the prefix: HOME is a folder of the prefix's own, so
# that those links outlive the test that made it (a dangling one leaves the
# Save As dialog unable to show any folder).
prepare_wine_prefix() {
  export WINEPREFIX=$1
  export HOME=$WINEPREFIX-home
  mkdir -p "$HOME"
  # No menu entries or file associations on the host for programs installed
  # into the prefix.
  export WINEDLLOVERRIDES="winemenubuilder.exe=d"
  local ready=$WINEPREFIX/.korvessa-ready-2
  if [ ! -f "$ready" ]; then
    # A prefix of an earlier form of this script is made anew.
    [ -f "$WINEPREFIX/system.reg" ] && rm -rf "$WINEPREFIX"
    mkdir -p "$WINEPREFIX"
    "$WINE" wineboot --init >/dev/null 2>&1 || true
    "$WINESERVER" -w
    local fonts=$WINEPREFIX/korvessa-fonts.reg
    printf '%s\r\n' 'REGEDIT4' '' \
      '[HKEY_CURRENT_USER\Software\Wine\Fonts\Replacements]' \
      '"Courier New"="Liberation Mono"' '"Arial"="Liberation Sans"' >"$fonts"
    "$WINE" regedit "$fonts" >/dev/null 2>&1
    "$WINESERVER" -w
    touch "$ready"
  fi
}

# Ends the programs of the prefix in use (only ours: the prefix is private).
stop_wine() {
  [ -n "${WINEPREFIX:-}" ] && "$WINESERVER" -k 2>/dev/null || true
}
