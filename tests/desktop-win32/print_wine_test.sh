#!/usr/bin/env bash
# The Windows program's printing under Wine, on a real queue: a private CUPS
# scheduler (its own socket and folders) with a cups-pdf printer as the
# default, which Wine offers the program as the default printer. Print All,
# chosen from the keyboard, must reach the queue as a PDF with the report's
# text in Liberation Mono (Courier New) at 8 points, 15 mm from the paper's
# edges; Print Selection with nothing selected shows its warning and prints
# nothing.
#
# Usage: print_wine_test.sh KORVESSA_EXE WINDOW_TEXT_EXE GOLDEN PREFIX REF1 REF2 REF3
# Exit status 77 (skipped) without root, CUPS, cups-pdf, poppler-utils,
# Wine or the X tools.
set -euo pipefail

program=${1:?usage: print_wine_test.sh KORVESSA_EXE WINDOW_TEXT_EXE GOLDEN PREFIX REF1 REF2 REF3}
window_text=${2:?}
golden=${3:?}
prefix=$(realpath -m "${4:?}")
references=("${5:?}" "${6:?}" "${7:?}")
readonly title='Korvessa.EXE: Analysis of WISC-IV Index Scores'
readonly queue=KorvessaWinePDF

here=$(dirname "${BASH_SOURCE[0]}")
# shellcheck source=wine.sh
source "$here/wine.sh"
# shellcheck source=../support/print_queue.sh
source "$here/../support/print_queue.sh"
# shellcheck source=../support/golden_report.sh
source "$here/../support/golden_report.sh"
require_tools Xvfb openbox xdotool xprop
require_wine
missing=$(print_queue_missing)
if [ -n "$missing" ]; then
  echo "SKIPPED: $missing"
  exit 77
fi

begin_run korvessa-win-print 240
remove_stale_print_queue_settings
trap 'stop_wine; [ -z "$print_queue_settings" ] || rm -f "$print_queue_settings"; end_run' EXIT
start_print_queue "$work/cups" "$queue"
pids+=("$print_queue_pid")

start_x_desktop "$work"
prepare_wine_prefix "$prefix"
mkdir -p "$work/app"
cp "$program" "$work/app/korvessa.exe"
cp "$window_text" "$work/window-text.exe"
# The scores come from the saved worksheet; the focus starts in PS.
printf '100 95 110 87     ' >"$work/app/wisc4_index.txt"
(cd "$work/app" && exec "$WINE" ./korvessa.exe >"$work/korvessa.log" 2>&1) &
pids+=($!)
worksheet=$(wait_window "^$title\$") || { cat "$work/korvessa.log"; fail "the worksheet did not appear"; }
activate "$worksheet"
sleep 1
press Tab Tab Tab Tab Return
results=$(wait_window '^Results viewer: ') || fail "Compute showed no results"
activate "$results"

# Print Selection with nothing selected: the warning, no job.
press F10 Down Down Return
shown=$("$WINE" "$work/window-text.exe" box Warning OK) || fail "Print Selection showed no warning"
[ "$shown" = "You have not selected any text." ] || fail "Print Selection's warning says '$shown'"
wait_gone '^Warning$' || fail "the warning stayed open"

# Print All from the keyboard: F10, Down opens the menu on Print All.
activate "$results"
press F10 Down Return
pdf=$(printed_pdf "$queue" 300)
[ -n "$pdf" ] || { show_print_queue_log; fail "the queue produced no PDF"; }
[ "$(find "$work/cups/out" -name '*.pdf' | wc -l)" -eq 1 ] || fail "more than one job was printed"

# The text: the golden report's words in order.
expected=$work/expected.txt
golden_report "$golden" '\n' "${references[@]}" >"$expected"
diff <(printed_words <"$expected") <(pdftotext -layout "$pdf" - | printed_words) ||
  fail "the printed text differs from the report"

check_printed_font "$pdf"
advance=$(character_advance "$pdf")
awk -v a="$advance" 'BEGIN { exit !(a > 4.7 && a < 4.85) }' ||
  fail "the printed font is not 8 points (a character advances $advance pt)"
# At least 15 mm between the text and every edge of the paper, as on Linux.
margins=$(page_margins "$pdf")
check_margins "$margins"
read -r left _ <<<"$margins"
# The left margin is the 15 mm itself (the printer prints to the edge).
awk -v m="$left" 'BEGIN { exit !(m < 44) }' || fail "the left margin is $left points, not 15 mm"
echo "PASS: Print All went through $queue to $(basename "$pdf") (advance $advance pt," \
  "margins $margins pt)"
