#!/usr/bin/env bash
# The Windows installer under Wine: installed silently (/S), the programs in
# Program Files, the Start-menu entry, the uninstall entry with its version,
# publisher, size and icon; the installed program started, its worksheet
# saved under %LOCALAPPDATA%\korvessa (not in Program Files) and restored at
# the next start; the uninstaller, silent too, leaving nothing in Program
# Files and the user's saved worksheet in place.
#
# Usage: installer_wine_test.sh SETUP_EXE WINDOW_TEXT_EXE PREFIX VERSION
# PREFIX is the Wine prefix to use (made on first use, kept for later runs).
# Exit status 77 (skipped) when Wine, Xvfb, openbox, xdotool or xprop are
# missing.
set -euo pipefail

setup=${1:?usage: installer_wine_test.sh SETUP_EXE WINDOW_TEXT_EXE PREFIX VERSION}
window_text=${2:?}
prefix=$(realpath -m "${3:?}")
version=${4:?}
readonly title='Korvessa.EXE: Analysis of WISC-IV Index Scores'
readonly key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Korvessa'

here=$(dirname "${BASH_SOURCE[0]}")
# shellcheck source=wine.sh
source "$here/wine.sh"
require_tools Xvfb openbox xdotool xprop
require_wine

begin_run korvessa-win-installer 240
trap 'stop_wine; end_run' EXIT

start_x_desktop "$work"
prepare_wine_prefix "$prefix"
cp "$window_text" "$work/window-text.exe"
installed=$WINEPREFIX/drive_c/Program\ Files/Korvessa
start_menu=$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start\ Menu/Programs/Korvessa.lnk
user_data=$("$WINE" cmd /c echo %LOCALAPPDATA% | tr -d '\r')
user_folder=$("$WINE" winepath -u "$user_data\\korvessa" | tr -d '\r')
# What an earlier run that stopped half way may have left.
"$WINE" reg delete "$key" /f >/dev/null 2>&1 || true
rm -rf "$installed" "$start_menu" "$user_folder"

# The value of the uninstall entry named.
entry() { "$WINE" reg query "$key" /v "$1" 2>/dev/null | tr -d '\r' | awk -v n="$1" '$1 == n { $1 = ""; $2 = ""; sub(/^ +/, ""); print }'; }

"$WINE" "$(realpath "$setup")" /S
"$WINESERVER" -w
for file in korvessa.exe korvessa-batch.exe uninstall.exe LICENSE.txt CHANGELOG.txt; do
  [ -f "$installed/$file" ] || fail "the installer did not install $file"
done
[ -f "$start_menu" ] || fail "no Start-menu entry"
[ "$(entry DisplayVersion)" = "$version" ] || fail "uninstall entry's version: '$(entry DisplayVersion)'"
[ "$(entry Publisher)" = Korvessa ] || fail "uninstall entry's publisher: '$(entry Publisher)'"
[ "$(entry DisplayIcon)" = 'C:\Program Files\Korvessa\korvessa.exe,0' ] ||
  fail "uninstall entry's icon: '$(entry DisplayIcon)'"
size=$(entry EstimatedSize)
[ $((size)) -gt 100 ] || fail "uninstall entry's size: '$size'"
echo "installed: $(ls "$installed" | tr '\n' ' ')size $((size)) KiB"

start_installed() {
  "$WINE" 'C:\Program Files\Korvessa\korvessa.exe' >"$work/korvessa.log" 2>&1 &
  pids+=($!)
  worksheet=$(wait_window "^$title\$") || { cat "$work/korvessa.log"; fail "the installed program did not start"; }
  activate "$worksheet"
  sleep 1
}

# Four scores and Compute: the saved worksheet goes to the user's folder.
start_installed
type_fields 100 95 110 87
for k in Tab Tab Tab Tab Return; do
  xdotool key "$k"
  sleep 0.15
done
wait_window '^Results viewer: ' >/dev/null || fail "Compute showed no results"
[ "$(cat "$user_folder/wisc4_index.txt" 2>/dev/null)" = "100 95 110 87     " ] ||
  fail "no saved worksheet in $user_data\\korvessa"
[ ! -e "$installed/wisc4_index.txt" ] || fail "the installed program saved its worksheet in Program Files"
"$WINESERVER" -k
"$WINESERVER" -w

start_installed
for id in 201 202 203 204; do
  restored+=("$("$WINE" "$work/window-text.exe" control "$title" "$id")")
done
[ "${restored[*]}" = "100 95 110 87" ] || fail "restored scores: ${restored[*]}"
"$WINESERVER" -k
"$WINESERVER" -w

"$WINE" 'C:\Program Files\Korvessa\uninstall.exe' /S
"$WINESERVER" -w
# The uninstaller runs from a copy of itself, which may still be finishing.
poll 100 test ! -e "$installed" || fail "left in Program Files: $(ls -A "$installed" | tr '\n' ' ')"
[ ! -e "$start_menu" ] || fail "the Start-menu entry stayed"
[ -z "$(entry DisplayName)" ] || fail "the uninstall entry stayed"
[ -f "$user_folder/wisc4_index.txt" ] || fail "the uninstaller removed the user's saved worksheet"
echo "PASS: installed silently, saved and restored under $user_data\\korvessa, uninstalled cleanly"
