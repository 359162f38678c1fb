#!/usr/bin/env bash
# The Windows program under Wine in a real X server, driven by xdotool as
# the Linux program is: what a screen reader reads of the score fields, the
# description box and Clear Data; the description scrolled with its scroll bar's
# arrows and a page click; an out-of-range score, a letter and a seventh
# character each show their box with the core's text; four scores typed,
# both option groups reached with Tab and moved with the arrow keys, Compute
# and Save Output through Wine's Save As dialog, the saved report compared
# byte for byte with the Linux program's golden report; the profile chart
# opened from the menu with the keyboard, its text alternative with the
# cut-off line, saved as a PNG and closed, opened
# again, gone with the results and back with the next Compute; the
# results cleared, back to the worksheet, new scores, the differences basis
# changed with an arrow key, two lines of notes, a second report compared
# likewise; notes with letters beyond ASCII saved in UTF-8; Exit answered
# Yes; at the next start the saved worksheet is restored, 248 letters and
# Enter fill the notes, and closing the worksheet from its title bar ends
# the program. A copy in a folder that cannot be written keeps the saved
# worksheet in %LOCALAPPDATA%\korvessa. At 144 DPI the worksheet is one and
# a half times as large.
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
# shellcheck source=../support/golden_report.sh
source "$here/../support/golden_report.sh"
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

# Room for the worksheet at 150 %.
XVFB_SCREEN=1600x1200x24 start_x_desktop "$work"
prepare_wine_prefix "$prefix"
mkdir -p "$work/app" "$work/out"
cp "$program" "$work/app/korvessa.exe"
cp "$window_text" "$work/window-text.exe"

# Starts korvessa.exe from the folder given ($work/app unless given).
start_korvessa() {
  (cd "${1:-$work/app}" && exec "$WINE" ./korvessa.exe >"$work/korvessa.log" 2>&1) &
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
expected_report() { golden_report "$golden_dir/$1" '\r\n' "${references[@]}"; }

# Save Output from the keyboard (the focus two stops after it), the file
# typed into Wine's Save As dialog as a Z: path.
save_output_to() {
  press shift+Tab shift+Tab Return
  answer_save_as "$1" "$1"
}

# Types the name given into the Save As dialog; waits for the file expected.
answer_save_as() {
  local typed=$1 file=$2 dialog
  dialog=$(wait_window '^Save As$') || fail "the save dialog did not appear"
  activate "$dialog"
  xdotool key ctrl+a
  xdotool type --delay 20 "Z:${typed//\//\\}"
  xdotool key Return
  poll 100 test -s "$file" || fail "nothing was saved to $file"
  wait_gone '^Save As$' || fail "the save dialog stayed open"
}

compare_report() {
  expected_report "$1" >"$work/expected.txt"
  if ! cmp "$work/expected.txt" "$2"; then
    diff <(cat -A "$work/expected.txt") <(cat -A "$2") | head -n 20 || true
    fail "the saved report differs from $1"
  fi
}

# (press's pause between keys.)
press_pause=0.15

start_korvessa

# What a screen reader reads of the controls, across processes as it reads
# them: each score named by its label and described by its range, the
# description box named, Clear Data without the blank its caption ends with.
accessible() { "$WINE" "$work/window-text.exe" accessible "$title" "$1" | paste -sd '|'; }
for expected in "201 Verbal Comprehension Index score:|45 to 155" \
  "202 Perceptual Reasoning Index score:|45 to 155" "203 Working Memory Index score:|50 to 150" \
  "204 Processing Speed Index score:|50 to 150" "212 Description|(none)" "214 Clear Data|(none)"; do
  read_back=$(accessible "${expected%% *}")
  [ "$read_back" = "${expected#* }" ] || fail "control ${expected%% *} reads '$read_back', not '${expected#* }'"
done

# The description scrolls with its bar, which is not a tab stop: a click on
# the down arrow moves it one line, a click below the thumb one page.
read -r _ desc_top desc_right desc_bottom <<<"$("$WINE" "$work/window-text.exe" rect "$title" 212)"
first_line() { "$WINE" "$work/window-text.exe" firstline "$title" 212; }
[ "$(first_line)" = 0 ] || fail "the description does not start at its first line"
xdotool mousemove --sync $((desc_right - 10)) $((desc_bottom - 10)) click 1
poll 50 eval '[ "$(first_line)" = 1 ]' || fail "the down arrow left the description at line $(first_line)"
xdotool mousemove --sync $((desc_right - 10)) $((desc_bottom - 30)) click 1
poll 50 eval '[ "$(first_line)" -gt 1 ]' || fail "a page click left the description at line $(first_line)"
shot 0-description-scrolled
xdotool mousemove --sync $((desc_right - 10)) $((desc_top + 10)) click --repeat 20 --delay 20 1
poll 50 eval '[ "$(first_line)" = 0 ]' || fail "the up arrow left the description at line $(first_line)"
activate "$worksheet"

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
shot 1-results
save_output_to "$work/out/first.txt"
compare_report report_100_95_110_87_deviation.txt "$work/out/first.txt"

# The profile chart from the keyboard: F10, Right to "Chart", Down opens it
# on "Profile chart...". Save Image... has the focus; a name typed without
# an extension gets ".png". Escape closes the window.
press F10 Right Down Return
chart=$(wait_window '^Profile chart: ') || fail "the profile chart did not open"
shot 1-chart
# Its text for screen readers states what it draws: the cut-off line too.
chart_text=$(control_text "Profile chart: $title" 303)
grep -qx "5% cut-off score (75.33). Scores 85 to 115 shaded." <<<"$chart_text" ||
  fail "the chart's text alternative: '$chart_text'"
press Return
answer_save_as "$work/out/chart" "$work/out/chart.png"
[ "$(od -An -tx1 -N8 "$work/out/chart.png" | tr -d ' ')" = 89504e470d0a1a0a ] ||
  fail "Save Image wrote no PNG"
# The image's size, from the PNG header: the chart's 900 x 500.
[ "$(od -An -tu1 -j16 -N8 "$work/out/chart.png" | tr -s ' ')" = " 0 0 3 132 0 0 1 244" ] ||
  fail "the chart image is not 900 x 500"
# openbox gives the focus back to the results window, the chart's owner.
activate "$chart"
press Escape
wait_gone '^Profile chart: ' || fail "Escape left the profile chart open"
activate "$results"
# Opened again, it stays open beside the results.
press F10 Right Down Return
chart=$(wait_window '^Profile chart: ') || fail "the profile chart did not open again"
activate "$results"

# Clear Results, Return to Worksheet (the focus is on Save Output): the
# chart goes with the results.
shot 1-first-saved
press Tab Return Tab Return
worksheet=$(wait_window "^$title\$") || fail "Return to Worksheet did not show the worksheet"
wait_gone '^Profile chart: ' || fail "the profile chart stayed on screen beside the worksheet"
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
# The chart came back with the results, showing the second case.
wait_window '^Profile chart: ' >/dev/null || fail "the profile chart did not come back with the results"
shot 4-second-results
activate "$results"
# The focus came back to Return to Worksheet, two stops after Save Output.
save_output_to "$work/out/second.txt"
compare_report report_70_85_100_115_pairwise_notes.txt "$work/out/second.txt"

# Notes beyond ASCII are saved as typed, in UTF-8: results cleared, back to
# the worksheet, the notes replaced, Compute, Save Output.
press Tab Return Tab Return
worksheet=$(wait_window "^$title\$") || fail "Return to Worksheet did not show the worksheet"
activate "$worksheet"
press Tab Tab Tab ctrl+a BackSpace
"$WINE" "$work/window-text.exe" type "$title" 211 "Café Ωmega" || fail "could not type into the notes"
press Tab Return
results=$(wait_window '^Results viewer: ') || fail "the third Compute showed no results"
activate "$results"
save_output_to "$work/out/third.txt"
grep -q "^ User's Notes: Caf"$'\xc3\xa9 \xce\xa9'"mega"$'\r$' "$work/out/third.txt" ||
  fail "the notes were not saved in UTF-8: $(grep "Notes" "$work/out/third.txt" | od -c | head -n 3)"

# After a Compute the new report is in view from its first line (the empty
# line above its title; the edit control's lines are the saved text's, none
# wraps), whatever the text held: after the third Compute, and after a
# fourth one once the view was back at the top with a word typed there.
results_title="Results viewer: $title"
new_report_line() { echo $(($(grep -n "^$title"$'\r$' "$1" | tail -n 1 | cut -d: -f1) - 2)); }
# A click on the control of the window given: at the offsets given from
# its top left corner, else in its middle.
click_control() {
  local left top right bottom x y
  read -r left top right bottom <<<"$("$WINE" "$work/window-text.exe" rect "$1" "$2")"
  x=$((left + ${3:-$(((right - left) / 2))}))
  y=$((top + ${4:-$(((bottom - top) / 2))}))
  xdotool mousemove --sync "$x" "$y" click 1
}
[ "$(new_report_line "$work/out/third.txt")" = 0 ] || fail "the third report does not start the text"
[ "$("$WINE" "$work/window-text.exe" firstline "$results_title" 101)" = 0 ] ||
  fail "after the third Compute the results show line $("$WINE" "$work/window-text.exe" firstline "$results_title" 101)"
# The profile chart, back with the results, would lie over their text.
if chart=$(visible_window '^Profile chart: '); then
  activate "$chart"
  press Escape
  wait_gone '^Profile chart: ' || fail "Escape left the profile chart open"
fi
activate "$results"
click_control "$results_title" 101 10 10
press ctrl+Home
xdotool type --delay 20 "Seen in May"
click_control "$results_title" 104
worksheet=$(wait_window "^$title\$") || fail "Return to Worksheet did not show the worksheet"
activate "$worksheet"
click_control "$title" 213
results=$(wait_window '^Results viewer: ') || fail "the fourth Compute showed no results"
activate "$results"
sleep 0.5
shot 5-fourth-results
shown_line=$("$WINE" "$work/window-text.exe" firstline "$results_title" 101)
save_output_to "$work/out/fourth.txt"
grep -q '^Seen in May' "$work/out/fourth.txt" || fail "the word typed at the top is not in the text"
[ "$shown_line" = "$(new_report_line "$work/out/fourth.txt")" ] ||
  fail "after the fourth Compute the results show line $shown_line, the new report starts at $(new_report_line "$work/out/fourth.txt")"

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
# The notes rule: 248 letters and Enter fill the notes (a line end counts as
# two of the 250 characters); the letters typed after them go nowhere.
press Tab Tab Tab
"$WINE" "$work/window-text.exe" type "$title" 211 "$(printf 'n%.0s' $(seq 248))" ||
  fail "could not type into the notes"
press Return
"$WINE" "$work/window-text.exe" type "$title" 211 xy || fail "could not type into the notes"
notes=$(control_text "$title" 211)
[ "$notes" = "$(printf 'n%.0s' $(seq 248))" ] && [ "$(control_text "$title" 211 | wc -l)" = 2 ] ||
  fail "the full notes hold '$notes' ($(control_text "$title" 211 | wc -c) bytes)"
shot 5-notes-full
press alt+F4
poll 100 eval '! kill -0 "$korvessa_pid" 2>/dev/null' || fail "closing the worksheet left the program running"

# A copy in a folder that cannot be written keeps the saved worksheet in
# %LOCALAPPDATA%\korvessa. As root the folder is made immutable, which
# permissions alone are not to root.
locked=$work/locked
mkdir -p "$locked"
cp "$program" "$locked/korvessa.exe"
lock_folder() {
  if [ "$(id -u)" = 0 ]; then chattr +i "$1"; else chmod a-w "$1"; fi
}
unlock_folder() {
  if [ "$(id -u)" = 0 ]; then chattr -i "$1" 2>/dev/null || true; else chmod u+w "$1"; fi
}
trap 'unlock_folder "$locked"; stop_wine; end_run' EXIT
if lock_folder "$locked" 2>/dev/null && ! touch "$locked/probe" 2>/dev/null; then
  local_data=$(find "$WINEPREFIX/drive_c/users" -maxdepth 3 -path '*/AppData/Local' -not -path '*/Public/*' | head -n 1)
  [ -n "$local_data" ] || fail "no AppData\\Local folder in the Wine prefix"
  rm -f "$local_data/korvessa/wisc4_index.txt"
  start_korvessa "$locked"
  type_fields 101 102 103 104
  press Tab Tab Tab Tab Return
  wait_window '^Results viewer: ' >/dev/null || fail "Compute from a folder that cannot be written showed no results"
  [ "$(cat "$local_data/korvessa/wisc4_index.txt" 2>/dev/null)" = "101 102 103 104     " ] ||
    fail "the saved worksheet is not in %LOCALAPPDATA%\\korvessa: $(ls -la "$local_data/korvessa" 2>&1)"
  [ "$(ls -A "$locked")" = korvessa.exe ] || fail "something was written beside korvessa.exe: $(ls -A "$locked")"
  stop_wine
  wait "$korvessa_pid" 2>/dev/null || true
  unlock_folder "$locked"
else
  unlock_folder "$locked"
  echo "NOTE: no folder could be made unwritable here; the fallback is not tried"
fi

# Whatever lies in the saved worksheet's place, the worksheet comes up: a
# device without end (under Wine a link to /dev/zero) and a file longer than
# any the program writes are not read and their box says why; a folder is no
# saved worksheet, and Compute then reports that the file cannot be saved,
# with the system's words, and leaves the folder as it was.
odd=$work/odd
mkdir -p "$odd"
cp "$program" "$odd/korvessa.exe"
start_with_box() {
  (cd "$odd" && exec "$WINE" ./korvessa.exe >"$work/korvessa.log" 2>&1) &
  korvessa_pid=$!
  pids+=("$korvessa_pid")
  expect_box Error OK "$1"
  worksheet=$(wait_window "^$title\$") || fail "no worksheet after the box '$1'"
  [ "$(control_text "$title" 201)" = "" ] || fail "a score was restored from '$1'"
  press alt+F4
  poll 100 eval '! kill -0 "$korvessa_pid" 2>/dev/null' || fail "the program did not end"
}
ln -s /dev/zero "$odd/wisc4_index.txt"
start_with_box 'The saved worksheet file is not a plain file.'
rm "$odd/wisc4_index.txt"
{ printf '100 95 110 87 '; head -c 5000 /dev/zero | tr '\0' ' '; } >"$odd/wisc4_index.txt"
start_with_box 'The saved worksheet file is larger than 4096 bytes.'
rm "$odd/wisc4_index.txt"
mkdir "$odd/wisc4_index.txt"
start_korvessa "$odd"
type_fields 101 102 103 104
press Tab Tab Tab Tab Return
shown=$("$WINE" "$work/window-text.exe" box Error OK) || fail "no box when the save into a folder failed"
[ -n "$shown" ] && [ "${shown%.}" != "$shown" ] || fail "the failed save says '$shown'"
wait_gone '^Error$' || fail "the Error box stayed open"
[ -d "$odd/wisc4_index.txt" ] && [ -z "$(ls -A "$odd/wisc4_index.txt")" ] ||
  fail "the folder in the saved worksheet's place changed"
[ "$(ls -A "$odd" | sort | tr '\n' ' ')" = "korvessa.exe wisc4_index.txt " ] ||
  fail "a save left files behind: $(ls -A "$odd")"
no_visible_window '^Results viewer: ' || fail "Compute went on after the failed save"
press alt+F4
poll 100 eval '! kill -0 "$korvessa_pid" 2>/dev/null' || fail "the program did not end"

# At 150 % (144 DPI) the worksheet's 96-DPI layout is scaled: its client
# area is 1188 x 860 pixels.
"$WINE" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 144 /f >/dev/null
"$WINESERVER" -w
restore_dpi() { "$WINE" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 96 /f >/dev/null 2>&1 || true; }
trap 'restore_dpi; unlock_folder "$locked"; stop_wine; end_run' EXIT
start_korvessa
eval "$(xdotool getwindowgeometry --shell "$worksheet")"
shot 6-dpi-144
[ "${WIDTH}x${HEIGHT}" = 1188x860 ] || fail "at 144 DPI the worksheet is ${WIDTH}x${HEIGHT}, not 1188x860"
press alt+F4
poll 100 eval '! kill -0 "$korvessa_pid" 2>/dev/null' || fail "closing the worksheet left the program running"
restore_dpi

echo "PASS: boxes, two reports saved as on Linux ($(wc -c <"$work/out/first.txt") and" \
  "$(wc -c <"$work/out/second.txt") bytes), the chart saved, notes in UTF-8, the saved" \
  "worksheet restored, the layout scaled at 144 DPI"
