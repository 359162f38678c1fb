#!/usr/bin/env bash
# The Windows program under Wine in a real X server, driven by xdotool as
# the Linux program is: an out-of-range score, a letter and a seventh
# character each show their box with the core's text; four scores typed,
# both option groups reached with Tab and moved with the arrow keys, Compute
# and Save Output through Wine's Save As dialog, the saved report compared
# byte for byte with the Linux program's golden report; the results cleared,
# back to the worksheet, new scores, the differences basis changed with an
# arrow key, two lines of notes, a second report compared likewise; Exit
# answered Yes; at the next start the saved worksheet is restored, and
# closing the worksheet from its title bar ends the program.
#
# Usage: win32_e2e_test.sh KORVESSA_EXE WINDOW_TEXT_EXE GOLDEN_DIR PREFIX REF1 REF2 REF3
# PREFIX is the Wine prefix to use (made on first use, kept for later runs).
# The golden reports have LF line ends and the reference lines as @REF1@ to
# @REF3@. Exit status 77 (skipped) when Wine, Xvfb, openbox, xdotool or
# xprop are missing.
set -euo pipefail

program=${1:?usage: win32_e2e_test.sh KORVESSA_EXE WINDOW_TEXT_EXE GOLDEN_DIR PREFIX REF1 REF2 REF3}
window_text=${2:?}
golden_dir=${3:?}
prefix=$(realpath -m "${4:?}")
references=("${5:?}" "${6:?}" "${7:?}")
readonly title='Korvessa.EXE: Analysis of WISC-IV Index Scores'

here=$(dirname "${BASH_SOURCE[0]}")
# shellcheck source=wine.sh
source "$here/wine.sh"
require_tools Xvfb openbox xdotool xprop
require_wine

begin_run korvessa-win-e2e 240
trap 'stop_wine; end_run' EXIT

fail() {
  echo "FAIL: $*"
  if command -v import >/dev/null; then
    import -window root "$PWD/win32-e2e-failure.png" 2>/dev/null &&
      echo "screenshot: $PWD/win32-e2e-failure.png"
  fi
  exit 1
}

start_x_desktop "$work"
prepare_wine_prefix "$prefix"
mkdir -p "$work/app" "$work/out"
cp "$program" "$work/app/korvessa.exe"
cp "$window_text" "$work/window-text.exe"

start_korvessa() {
  (cd "$work/app" && exec "$WINE" ./korvessa.exe >"$work/korvessa.log" 2>&1) &
  korvessa_pid=$!
  pids+=("$korvessa_pid")
  worksheet=$(wait_window "^$title\$") || { cat "$work/korvessa.log"; fail "the worksheet did not appear"; }
  activate "$worksheet"
  # Wine maps the window before its first paint and focus.
  sleep 1
}

# Checks the message box of the caption given: its text, then presses the
# button given.
expect_box() {
  local caption=$1 button=$2 expected=$3 shown
  shown=$("$WINE" "$work/window-text.exe" box "$caption" "$button") ||
    fail "no '$caption' box (expected: $expected)"
  [ "$shown" = "$(printf '%b' "$expected")" ] ||
    fail "the '$caption' box says '$shown', not '$(printf '%b' "$expected")'"
  wait_gone "^$caption\$" || fail "the '$caption' box stayed open"
  sleep 0.3
}

# With KORVESSA_E2E_SHOTS set to a folder, a screenshot of each step there.
shot() {
  [ -z "${KORVESSA_E2E_SHOTS:-}" ] || import -window root "$KORVESSA_E2E_SHOTS/$1.png" 2>/dev/null || true
}

control_text() { "$WINE" "$work/window-text.exe" control "$1" "$2"; }

# The report expected from a golden file: CR LF line ends, the reference.
expected_report() {
  local line
  while IFS= read -r line; do
    case "$line" in
    " @REF1@") line=" ${references[0]}" ;;
    " @REF2@") line=" ${references[1]}" ;;
    " @REF3@") line=" ${references[2]}" ;;
    esac
    printf '%s\r\n' "$line"
  done <"$golden_dir/$1"
}

# Save Output from the keyboard (the focus two stops after it), the file
# typed into Wine's Save As dialog as a Z: path.
save_output_to() {
  local file=$1 dialog
  press shift+Tab shift+Tab Return
  dialog=$(wait_window '^Save As$') || fail "the save dialog did not appear"
  activate "$dialog"
  xdotool key ctrl+a
  xdotool type --delay 20 "Z:${file//\//\\}"
  xdotool key Return
  poll 100 test -s "$file" || fail "Save Output wrote nothing to $file"
  wait_gone '^Save As$' || fail "the save dialog stayed open"
}

compare_report() {
  expected_report "$1" >"$work/expected.txt"
  if ! cmp "$work/expected.txt" "$2"; then
    diff <(cat -A "$work/expected.txt") <(cat -A "$2") | head -n 20 || true
    fail "the saved report differs from $1"
  fi
}

press() {
  local key
  for key in "$@"; do
    xdotool key "$key"
    sleep 0.15
  done
}

start_korvessa

# The focus starts in the empty VC field. A letter, a seventh character and
# an out-of-range score, each with its box.
xdotool type --delay 30 "a"
expect_box Warning OK 'INPUT ERROR\n\nEnter numeric data only.'
xdotool type --delay 30 "1234567"
expect_box Warning OK 'Maximum length of input is 6 characters.'
[ "$(control_text "$title" 201)" = 123456 ] || fail "the cut left '$(control_text "$title" 201)'"
# The six characters are selected: 44 takes their place.
xdotool type --delay 30 44
# Compute: Tab past the other scores, both groups and the notes.
press Tab Tab Tab Tab Tab Tab Tab Return
expect_box Warning OK \
  'INPUT ERROR\n(  Verbal Comprehension Index score:  44.000  )\nThe valid range for this WISC-IV Index score is 45 to 155  '
[ ! -e "$work/app/wisc4_index.txt" ] || fail "a rejected Compute wrote the saved worksheet"

# The focus is back in VC, its text selected. The scores, each group moved
# away and back with the arrows (criterion 5%, deviations from the mean),
# the notes passed, Compute pressed with Return.
type_fields 100 95 110 87
press Tab Down Down Up Up Tab Up Down Tab Tab Return
results=$(wait_window '^Results viewer: ') || fail "the results window did not appear"
[ "$(xdotool getwindowname "$results")" = "Results viewer: $title" ] || fail "wrong results caption"
no_visible_window "^$title\$" || fail "the worksheet is still shown"
[ "$(cat "$work/app/wisc4_index.txt")" = "100 95 110 87     " ] ||
  fail "saved worksheet file: '$(cat "$work/app/wisc4_index.txt")'"
activate "$results"
save_output_to "$work/out/first.txt"
compare_report report_100_95_110_87_deviation.txt "$work/out/first.txt"

# Clear Results, Return to Worksheet (the focus is on Save Output).
shot 1-first-saved
press Tab Return Tab Return
worksheet=$(wait_window "^$title\$") || fail "Return to Worksheet did not show the worksheet"
activate "$worksheet"
# The focus is in PS; back to VC, new scores, the pairwise basis, two lines
# of notes.
shot 2-returned
press shift+Tab shift+Tab shift+Tab
type_fields 70 85 100 115
press Tab Tab Up Tab
xdotool type --delay 20 "Referred by the school."
press Return
xdotool type --delay 20 "Retest in one year."
shot 3-second-case
press Tab Return
results=$(wait_window '^Results viewer: ') || fail "the second Compute showed no results"
shot 4-second-results
activate "$results"
# The focus came back to Return to Worksheet, two stops after Save Output.
save_output_to "$work/out/second.txt"
compare_report report_70_85_100_115_pairwise_notes.txt "$work/out/second.txt"

# Exit, answered Yes: the program ends.
press Tab Tab Tab Return
expect_box Confirm Yes 'Exit from program?'
poll 100 eval '! kill -0 "$korvessa_pid" 2>/dev/null' || fail "Exit answered Yes left the program running"

# The next start restores the scores; the title bar's close ends it.
start_korvessa
for id in 201 202 203 204; do
  restored+=("$(control_text "$title" "$id")")
done
[ "${restored[*]}" = "70 85 100 115" ] || fail "restored scores: ${restored[*]}"
import -window root "$work/restored.png" 2>/dev/null || true
press alt+F4
poll 100 eval '! kill -0 "$korvessa_pid" 2>/dev/null' || fail "closing the worksheet left the program running"

echo "PASS: boxes, two reports saved as on Linux ($(wc -c <"$work/out/first.txt") and" \
  "$(wc -c <"$work/out/second.txt") bytes), the saved worksheet restored"
