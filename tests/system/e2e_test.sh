#!/usr/bin/env bash
# The real program in a real X server: four scores typed, Compute pressed,
# the results saved through the save dialog and compared byte for byte with
# the expected report. Then the keyboard alone: the results window's menu
# through F10 and a lone Alt (with no printer, Print All shows the error
# report and changes nothing; Save as PDF writes a PDF; the profile chart
# opens, saves a PNG and closes), back to the worksheet, a criterion and a
# basis chosen in the option groups with Tab and the arrow keys, Compute
# pressed with Enter, and the saved report checked for that choice; that
# report, and a third one, in view from their first lines. Exit answered
# Yes ends the program.
#
# Starts Xvfb (it picks a free display) with the openbox window manager,
# runs a copy of korvessa from a temporary folder (its saved worksheet file
# lies beside the executable, so the build folder is left alone), with its
# printing module beside it, and drives it with xdotool. Stops every process
# it started.
#
# Usage: e2e_test.sh PATH/TO/korvessa PATH/TO/PRINTING_MODULE GOLDEN_REPORT
#                    REF_LINE1 REF_LINE2 REF_LINE3
# The golden report has LF line ends and the reference lines as @REF1@ to
# @REF3@. Exit status 77 (skipped) when Xvfb, openbox, xdotool or xprop are
# missing.
set -euo pipefail

program=${1:?usage: e2e_test.sh KORVESSA PRINTING_MODULE GOLDEN REF1 REF2 REF3}
module=${2:?printing module missing}
golden=${3:?golden report missing}
references=("${4:?}" "${5:?}" "${6:?}")
readonly title='Korvessa.EXE: Analysis of WISC-IV Index Scores'
readonly scores=(100 95 110 87)
readonly results_client_height=554

# shellcheck source=../support/xdesktop.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/xdesktop.sh"
# shellcheck source=../support/golden_report.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/golden_report.sh"
require_tools Xvfb openbox xdotool xprop

# ctest ends a test that overruns its timeout with SIGKILL, which leaves no
# chance to clean up; the script gives up well before that, and the EXIT trap
# stops what it started.
begin_run korvessa-e2e 150

# Fails with a screenshot of the screen, when ImageMagick is there to take it.
fail() {
  echo "FAIL: $*"
  if command -v import >/dev/null; then
    import -window root "$PWD/e2e-failure.png" 2>/dev/null && echo "screenshot: $PWD/e2e-failure.png"
  fi
  exit 1
}

# Waits for a save dialog (failing with the message given when none comes),
# types the file name given into it and confirms it, then waits up to about
# 10 s for the file to have content.
answer_save_dialog() {
  local dialog
  dialog=$(wait_window '^Save As$') || fail "$2"
  activate "$dialog"
  xdotool key ctrl+a
  xdotool type --delay 20 "$1"
  # The name matches no existing file, so the completer's list is closed
  # and Return confirms the dialog.
  sleep 0.3
  xdotool key Return
  poll 100 test -s "$1" || true
}

# Save Output (28, 488, 161 x 37 below the menu bar) into the file given.
save_output() {
  click_at "$results" 108 $((506 + menu_height))
  answer_save_dialog "$1" "the save dialog did not appear"
  [ -f "$1" ] || fail "Save Output wrote no file"
  wait_gone '^Save As$' || fail "the save dialog stayed open"
}

# Waits for a message box with the caption given and closes it with Return.
close_box() {
  local box
  box=$(wait_window "^$1\$") || fail "$2"
  activate "$box"
  xdotool key Return
  wait_gone "^$1\$" || fail "the box '$1' stayed open"
  activate "$results"
}

mkdir -p "$work"/{app,out}
cp "$program" "$work/app/korvessa"
cp "$module" "$work/app/"

start_x_desktop "$work"
# No print queue is reachable, whatever the machine has set up.
export CUPS_SERVER=$work/no-cups.sock
"$work/app/korvessa" >"$work/korvessa.log" 2>&1 &
korvessa_pid=$!
pids+=("$korvessa_pid")

worksheet=$(wait_window "^$title\$") || { cat "$work/korvessa.log"; fail "the worksheet did not appear"; }
activate "$worksheet"

# The window manager has the icon at the sizes given in
# KORVESSA_WINDOW_ICON_SIZES (none in a build without the icon).
icon_sizes=$(xprop -id "$worksheet" _NET_WM_ICON | sed -n 's/^.*Icon (\([0-9]*\) x \1).*$/\1/p' | xargs)
[ "$icon_sizes" = "${KORVESSA_WINDOW_ICON_SIZES:-}" ] ||
  fail "the worksheet's icon has the sizes '$icon_sizes', not '${KORVESSA_WINDOW_ICON_SIZES:-}'"

# The four scores: a click into the VC field, then Tab from field to field.
# The VC field lies at 696, 8 in Panel1 (12, 143).
click_at "$worksheet" 720 163
type_fields "${scores[@]}"
# Compute: 28, 506, 165 x 37.
click_at "$worksheet" 110 524

results=$(wait_window '^Results viewer: ') || { cat "$work/korvessa.log"; fail "the results window did not appear"; }
[ "$(xdotool getwindowname "$results")" = "Results viewer: $title" ] || fail "wrong results caption"
no_visible_window "^$title\$" || fail "the worksheet is still shown"
expected_scores="100 95 110 87     "
[ "$(cat "$work/app/wisc4_index.txt")" = "$expected_scores" ] ||
  fail "saved worksheet file: '$(cat "$work/app/wisc4_index.txt")'"

# Its title bar can neither hide nor close it. openbox draws minimise and
# close buttons whatever the window asks for: the window undoes minimising
# at once and refuses a close request (Alt+F4, like the close button).
xdotool windowminimize "$results"
sleep 1
visible_window '^Results viewer: ' >/dev/null ||
  fail "the results window stayed minimised"
activate "$results"
xdotool key alt+F4
sleep 1
visible_window '^Results viewer: ' >/dev/null ||
  fail "Alt+F4 closed the results window"

# The results window's menu bar lies above its client area: the buttons are
# lower by the menu bar's height.
eval "$(xdotool getwindowgeometry --shell "$results")"
menu_height=$((HEIGHT - results_client_height))
saved=$work/out/report.txt
save_output "$saved"

expected=$work/expected.txt
golden_report "$golden" '\r\n' "${references[@]}" >"$expected"
if ! cmp "$expected" "$saved"; then
  diff <(cat -A "$expected") <(cat -A "$saved") | head -n 20 || true
  fail "the saved results differ from the expected report"
fi

# The menu from the keyboard; the focus is on Save Output. F10 highlights
# "Printer options...", Down opens it on Print All, Return chooses it: with
# no printer, the error report.
activate "$results"
press F10 Down Return
close_box Error "Print All chosen from the keyboard showed no error report"
# The error is the missing printer's: the printing module beside the program
# was loaded.
if grep -q 'not available' "$work/korvessa.log"; then
  cat "$work/korvessa.log"
  fail "the program did not load its printing module"
fi
# A lone Alt, Down, Down to Print Selection: nothing is selected.
press alt Down Down Return
close_box Warning "Print Selection chosen from the keyboard showed no warning"
# Printing changed nothing.
save_output "$work/out/after-printing.txt"
cmp "$saved" "$work/out/after-printing.txt" || fail "printing changed the results text"

# Save as PDF, the third item of "Printer options...", from the keyboard.
activate "$results"
press F10 Down Down Down Return
report_pdf=$work/out/report.pdf
answer_save_dialog "$report_pdf" "Save as PDF chosen from the keyboard showed no save dialog"
[ "$(head -c 5 "$report_pdf" 2>/dev/null)" = "%PDF-" ] || fail "Save as PDF wrote no PDF"
wait_gone '^Save As$' || fail "the PDF's save dialog stayed open"

# The profile chart from the keyboard: F10, Right to "Chart", Down opens it
# on "Profile chart...", Return chooses it. The chart window comes up with
# the focus on Save Image, so Return opens its save dialog; the PNG is the
# chart at twice its size of 900 x 500 pixels.
activate "$results"
press F10 Right Down Return
chart=$(wait_window "^Profile chart: $title\$") || fail "the profile chart did not open from the keyboard"
eval "$(xdotool getwindowgeometry --shell "$chart")"
[ "$WIDTH" -eq 900 ] || fail "the chart window is $WIDTH pixels wide"
press Return
chart_png=$work/out/chart.png
answer_save_dialog "$chart_png" "Return in the chart window did not press Save Image"
[ -s "$chart_png" ] || fail "Save Image wrote no file"
wait_gone '^Save As$' || fail "the chart's save dialog stayed open"
[ "$(head -c 8 "$chart_png" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] ||
  fail "the chart image is no PNG"
# Width and height: big-endian at bytes 16 to 23 of the PNG.
read -r w1 w2 w3 w4 h1 h2 h3 h4 < <(od -An -tu1 -j16 -N8 "$chart_png")
png_size="$(((w1 << 24) + (w2 << 16) + (w3 << 8) + w4)) x $(((h1 << 24) + (h2 << 16) + (h3 << 8) + h4))"
[ "$png_size" = "1800 x 1000" ] || fail "the chart image is $png_size pixels"
# Tab goes on to Close, which Return presses; opened again (a lone Alt this
# time), Escape closes it.
press Tab Return
wait_gone "^Profile chart: " || fail "Tab and Return did not press Close"
activate "$results"
press alt Right Down Return
wait_window "^Profile chart: $title\$" >/dev/null || fail "the profile chart did not open again"
press Escape
wait_gone "^Profile chart: " || fail "Escape did not close the chart window"
activate "$results"

# Escape closes the open menu, then leaves the bar and gives the focus back
# to Save Output: two Tabs on, Return presses "Return to Worksheet".
press F10 Down Escape Escape alt Escape
press Tab Tab Return
worksheet=$(wait_window "^$title\$") ||
  fail "Escape did not leave the menu bar with the focus back on the buttons"
activate "$worksheet"

# The focus is in the PS field. Tab enters the criterion group on its
# selected 5%; Space there changes nothing; Down three times goes round
# to 25%. Tab enters the basis group on "Comparison to individuals' mean",
# Down goes round to "Pairwise comparisons". Tab to the notes, Shift+Tab
# back into the basis group and into the criterion group on 25%, Up goes
# round to 1%. Three Tabs reach Compute, which Return presses.
press Tab space Down Down Down
press Tab space Down
press Tab shift+Tab shift+Tab Up
press Tab Tab Tab Return
wait_window '^Results viewer: ' >/dev/null || fail "Compute from the keyboard showed no results"
activate "$results"
both=$work/out/both.txt
save_output "$both"
cmp -n "$(wc -c <"$saved")" "$saved" "$both" || fail "the first report changed"
second=$(tail -c +"$(($(wc -c <"$saved") + 1))" "$both" | tr -d '\r')
grep -qxF ' An abnormally LOW score has been defined as a score exhibited by less than 1% of the population.' <<<"$second" ||
  fail "the second report does not use the criterion 1%"
grep -qxF ' Pairwise differences between WISC-IV Indices - percentage of population estimated to' <<<"$second" ||
  fail "the second report does not compare pairs of Indices"
if grep -qF 'Deviations of each Index' <<<"$second"; then
  fail "the second report compares the Indices with their mean"
fi

# After each Compute the new report is in view from its first line: a click
# at the top left of the results text (20, 10, below the menu bar) puts the
# caret on the first line shown, Ctrl+Shift+Home and Delete take away what
# lies above it, and the text saved then is the new report alone. The text
# held before does not matter: the view scrolled back to the top and a word
# typed there, then a third Compute.
readonly separator_bytes=113
new_report=$work/out/new-report.txt
tail -c +"$(($(wc -c <"$saved") + separator_bytes + 1))" "$both" >"$new_report"
first_shown_line_onwards() {
  activate "$results"
  click_at "$results" 26 $((15 + menu_height))
  press ctrl+shift+Home Delete
  save_output "$1"
}
first_shown_line_onwards "$work/out/second-shown.txt"
cmp "$new_report" "$work/out/second-shown.txt" ||
  fail "after the second Compute the first line shown is not the new report's first"
click_at "$results" 26 $((15 + menu_height))
press ctrl+Home
xdotool type --delay 20 "Seen in May"
# Return to Worksheet: 411, 488, 161 x 37; then Compute on the worksheet.
click_at "$results" 491 $((506 + menu_height))
worksheet=$(wait_window "^$title\$") || fail "Return to Worksheet did not show the worksheet"
activate "$worksheet"
click_at "$worksheet" 110 524
wait_window '^Results viewer: ' >/dev/null || fail "the third Compute showed no results"
if [ -n "${KORVESSA_E2E_SHOTS:-}" ]; then
  sleep 0.5
  import -window root "$KORVESSA_E2E_SHOTS/third-compute.png" 2>/dev/null || true
fi
first_shown_line_onwards "$work/out/third-shown.txt"
cmp "$new_report" "$work/out/third-shown.txt" ||
  fail "after the third Compute the first line shown is not the new report's first"

# Exit: 603, 488, 161 x 37; the confirmation's default button is Yes.
click_at "$results" 683 $((506 + menu_height))
confirm=$(wait_window '^Confirm$') || fail "the exit confirmation did not appear"
activate "$confirm"
xdotool key Return
ended() { ! kill -0 "$1" 2>/dev/null; }
poll 100 ended "$korvessa_pid" || fail "the program did not end after Exit"
status=0
wait "$korvessa_pid" || status=$?
[ "$status" -eq 0 ] || { cat "$work/korvessa.log"; fail "the program ended with status $status"; }

# Whatever lies in the saved worksheet's place, the worksheet comes up: a
# link to a pipe that no one writes to is not opened (which would wait for
# ever); the error box says why.
rm -f "$work/app/wisc4_index.txt"
mkfifo "$work/pipe"
ln -s "$work/pipe" "$work/app/wisc4_index.txt"
"$work/app/korvessa" >"$work/korvessa.log" 2>&1 &
korvessa_pid=$!
pids+=("$korvessa_pid")
box=$(wait_window '^Error$') || { cat "$work/korvessa.log"; fail "no box for a pipe in the saved worksheet's place"; }
[ -z "${KORVESSA_E2E_SHOTS:-}" ] || import -window root "$KORVESSA_E2E_SHOTS/pipe-box.png" 2>/dev/null || true
activate "$box"
xdotool key Return
worksheet=$(wait_window "^$title\$") || fail "the worksheet did not appear after the box about the pipe"
activate "$worksheet"
xdotool key alt+F4
poll 100 ended "$korvessa_pid" || fail "closing the worksheet left the program running"

echo "PASS: typed, computed and saved $(wc -c <"$saved") bytes as expected;" \
  "printed, saved the profile chart ($png_size), chose the options and computed from the keyboard;" \
  "came up with a pipe in the saved worksheet's place"
