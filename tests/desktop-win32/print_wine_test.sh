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
readonly cupsd=/usr/sbin/cupsd
readonly backend=/usr/lib/cups/backend/cups-pdf
readonly ppd=/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd
readonly queue=KorvessaWinePDF

here=$(dirname "${BASH_SOURCE[0]}")
# shellcheck source=wine.sh
source "$here/wine.sh"
require_tools Xvfb openbox xdotool xprop lpadmin lpstat pdftotext pdffonts
require_wine
if [ "$(id -u)" -ne 0 ]; then
  echo "SKIPPED: starting a CUPS scheduler needs root"
  exit 77
fi
for needed in "$cupsd" "$backend" "$ppd"; do
  [ -e "$needed" ] || { echo "SKIPPED: $needed is missing (packages cups, printer-driver-cups-pdf)"; exit 77; }
done

begin_run korvessa-win-print 240
chmod 755 "$work"
instance=korvessawine$$
pdf_conf=/etc/cups/cups-pdf-$instance.conf
trap 'stop_wine; rm -f "$pdf_conf"; end_run' EXIT

# The scheduler: its own configuration, spool and socket; cups-pdf's
# settings for this instance only (it reads /etc/cups/cups-pdf-INSTANCE.conf).
mkdir -p "$work"/cups/{root,spool/tmp,cache,state,log,out,pdf-spool}
c=$work/cups
cat >"$c/root/cups-files.conf" <<CONF
SystemGroup root
ServerRoot $c/root
RequestRoot $c/spool
TempDir $c/spool/tmp
CacheDir $c/cache
StateDir $c/state
AccessLog $c/log/access_log
ErrorLog $c/log/error_log
PageLog $c/log/page_log
CONF
cat >"$c/root/cupsd.conf" <<CONF
LogLevel info
Listen $c/cups.sock
Browsing No
WebInterface No
IdleExitTimeout 0
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
CONF
printf '%s\n' "Out $c/out" "Spool $c/pdf-spool" "AnonDirName $c/out" "Label 0" >"$pdf_conf"
"$cupsd" -f -c "$c/root/cupsd.conf" -s "$c/root/cups-files.conf" &
pids+=($!)
export CUPS_SERVER=$c/cups.sock
# lpstat -r exits with 0 whether or not the scheduler answers: its words
# tell. A scheduler's first start is slow, and it may answer before it takes
# a request: the first one is repeated until it is accepted.
scheduler_answers() { [ "$(LC_ALL=C lpstat -r 2>/dev/null)" = "scheduler is running" ]; }
poll 600 scheduler_answers || { cat "$c/log/error_log"; fail "cupsd did not answer within 60 s"; }
add_queue() { lpadmin -p "$queue" -E -v "cups-pdf:/$instance" -P "$ppd" 2>/dev/null; }
poll 300 add_queue || { cat "$c/log/error_log"; fail "cupsd did not accept the printer"; }
# Without cairo's renderer the PDF carries a Type 3 font that reads back as
# garbage.
lpadmin -p "$queue" -o pdftops-renderer-default=pdftocairo
lpadmin -d "$queue"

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
press() {
  local key
  for key in "$@"; do
    xdotool key "$key"
    sleep 0.2
  done
}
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
pdf=
for _ in $(seq 300); do
  if [ -z "$(lpstat -o "$queue" 2>/dev/null)" ]; then
    pdf=$(find "$c/out" -name '*.pdf' -size +0 | head -n 1)
    [ -n "$pdf" ] && break
  fi
  sleep 0.1
done
[ -n "$pdf" ] || { tail -n 20 "$c/log/error_log"; fail "the queue produced no PDF"; }
[ "$(find "$c/out" -name '*.pdf' | wc -l)" -eq 1 ] || fail "more than one job was printed"

# The text: the golden report's words in order. A hyphen in the font's
# encoding reads back as a soft hyphen.
words() { tr '\f' '\n' | sed -e 's/\xc2\xad/-/g' -e 's/[[:space:]]\+/ /g' -e 's/^ //' -e 's/ $//' | sed '/^$/d'; }
expected=$work/expected.txt
while IFS= read -r line; do
  case "$line" in
  " @REF1@") line=" ${references[0]}" ;;
  " @REF2@") line=" ${references[1]}" ;;
  " @REF3@") line=" ${references[2]}" ;;
  esac
  printf '%s\n' "$line"
done <"$golden" >"$expected"
diff <(words <"$expected") <(pdftotext -layout "$pdf" - | words) ||
  fail "the printed text differs from the report"

fonts=$(pdffonts "$pdf" | tail -n +3)
grep -q LiberationMono <<<"$fonts" && ! grep -q 'Type 3' <<<"$fonts" ||
  fail "the report is not printed in Courier New (Liberation Mono): $fonts"
advance=$(pdftotext -bbox "$pdf" - | awk '
  match($0, /xMin="[0-9.]+" yMin="[0-9.]+" xMax="[0-9.]+" yMax="[0-9.]+">[^<]+</) {
    s = substr($0, RSTART, RLENGTH)
    split(s, f, "\"")
    word = s; sub(/.*">/, "", word); sub(/<$/, "", word)
    if (length(word) >= 20) { width += f[6] - f[2]; chars += length(word) }
  }
  END { if (chars) printf "%.3f", width / chars; else print 0 }')
awk -v a="$advance" 'BEGIN { exit !(a > 4.7 && a < 4.85) }' ||
  fail "the printed font is not 8 points (a character advances $advance pt)"
# At least 15 mm (42.52 points) between the text and every edge of the
# paper, as on Linux.
margins=$(pdftotext -bbox "$pdf" - | awk '
  /<page / { match($0, /width="[0-9.]+"/); w = substr($0, RSTART + 7, RLENGTH - 8)
             match($0, /height="[0-9.]+"/); h = substr($0, RSTART + 8, RLENGTH - 9) }
  /<word / { split($0, f, "\"")
             if (!n++ || f[2] < l) l = f[2]; if (n == 1 || f[4] < t) t = f[4]
             if (n == 1 || w - f[6] < r) r = w - f[6]; if (n == 1 || h - f[8] < b) b = h - f[8] }
  END { printf "%.1f %.1f %.1f %.1f", l, t, r, b }')
read -r left top right bottom <<<"$margins"
for margin in "$left" "$top" "$right" "$bottom"; do
  awk -v m="$margin" 'BEGIN { exit !(m >= 42.52) }' ||
    fail "the printed page has a margin of $margin points, under 15 mm ($margins)"
done
# The left margin is the 15 mm itself (the printer prints to the edge).
awk -v m="$left" 'BEGIN { exit !(m < 44) }' || fail "the left margin is $left points, not 15 mm"
echo "PASS: Print All went through $queue to $(basename "$pdf") (advance $advance pt," \
  "margins $margins pt)"
