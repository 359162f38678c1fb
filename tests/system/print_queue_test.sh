#!/usr/bin/env bash
# Prints a report through a real print queue and reads back the PDF that the
# queue produced.
#
# Starts a private CUPS scheduler (its own configuration, spool and socket in
# a temporary folder, so a system scheduler is neither needed nor touched),
# adds the cups-pdf printer as its default printer with the pdftocairo
# renderer (without it the PDF carries a Type 3 font whose text cannot be
# read back), lets print_queue_job print through the results window, waits
# for the PDF and checks its text and font. Stops the scheduler it started.
#
# Usage: print_queue_test.sh PATH/TO/print_queue_job
# Exit status 77 (skipped) when not run as root or when CUPS, cups-pdf or
# poppler-utils are missing.
set -euo pipefail

job_program=${1:?usage: print_queue_test.sh PATH/TO/print_queue_job}
readonly skip=77
readonly cupsd=/usr/sbin/cupsd
readonly backend=/usr/lib/cups/backend/cups-pdf
readonly ppd=/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd
readonly queue=KorvessaTestPDF

skip_test() {
  echo "SKIPPED: $*"
  exit "$skip"
}

[ "$(id -u)" -eq 0 ] || skip_test "starting a CUPS scheduler needs root"
for needed in "$cupsd" "$backend" "$ppd"; do
  [ -e "$needed" ] || skip_test "$needed is missing (packages cups, printer-driver-cups-pdf)"
done
for tool in lpadmin lpstat pdftotext pdffonts; do
  command -v "$tool" >/dev/null || skip_test "$tool is missing (packages cups-client, poppler-utils)"
done

# ctest ends a test that overruns its timeout with SIGKILL, which leaves no
# chance to clean up; the script gives up well before that, and the EXIT trap
# stops the scheduler and removes its files.
readonly deadline=150
# shellcheck source=../support/watchdog.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/watchdog.sh"

# A run killed before its EXIT trap ran leaves its cups-pdf settings file in
# /etc/cups: remove those of runs that are no longer alive.
remove_stale_settings() {
  local file pid
  for file in /etc/cups/cups-pdf-korvessa*.conf; do
    [ -e "$file" ] || continue
    pid=${file#/etc/cups/cups-pdf-korvessa}
    pid=${pid%.conf}
    if [[ "$pid" =~ ^[0-9]+$ ]] && ! kill -0 "$pid" 2>/dev/null; then
      rm -f "$file"
    fi
  done
}
remove_stale_settings

work=$(mktemp -d /tmp/korvessa-print-queue.XXXXXX)
# Filters run as the scheduler's unprivileged user and must reach the spool.
chmod 755 "$work"
# cups-pdf reads its settings from /etc/cups only: a settings file of our own,
# named after this run and selected by the device URI, leaves the system's
# cups-pdf.conf alone.
instance="korvessa$$"
pdf_conf=/etc/cups/cups-pdf-$instance.conf
cupsd_pid=

cleanup() {
  stop_watchdog
  if [ -n "$cupsd_pid" ]; then
    kill "$cupsd_pid" 2>/dev/null || true
    wait "$cupsd_pid" 2>/dev/null || true
  fi
  rm -f "$pdf_conf"
  rm -rf "$work"
}
trap cleanup EXIT
start_watchdog "$deadline"

mkdir -p "$work"/{root/ppd,spool/tmp,cache,state,log,out,pdf-spool,runtime}
chmod 700 "$work/runtime"

cat >"$work/root/cups-files.conf" <<EOF
SystemGroup root
ServerRoot $work/root
RequestRoot $work/spool
TempDir $work/spool/tmp
CacheDir $work/cache
StateDir $work/state
AccessLog $work/log/access_log
ErrorLog $work/log/error_log
PageLog $work/log/page_log
EOF

cat >"$work/root/cupsd.conf" <<EOF
LogLevel info
Listen $work/cups.sock
Browsing No
WebInterface No
IdleExitTimeout 0
DefaultAuthType Basic
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
EOF

cat >"$pdf_conf" <<EOF
Out $work/out
Spool $work/pdf-spool
AnonDirName $work/out
Label 0
EOF

fail() {
  echo "FAIL: $*"
  exit 1
}

# Fails after showing the scheduler's log.
fail_with_log() {
  echo "--- scheduler log"
  cat "$work/log/error_log" 2>/dev/null || true
  fail "$@"
}

"$cupsd" -f -c "$work/root/cupsd.conf" -s "$work/root/cups-files.conf" &
cupsd_pid=$!

export CUPS_SERVER=$work/cups.sock
# A scheduler just installed starts slowly the first time (nothing of it is
# cached yet), and a request sent before it listens fails ("lpadmin: Unable
# to connect to server: Bad file descriptor"). lpstat -r says whether it
# answers, but exits with status 0 either way: its words tell. Then the
# first administrative request is repeated until it is accepted, in case the
# scheduler answers before it takes one.
readonly setup_deadline=$((SECONDS + 60))
scheduler_answers() { [ "$(LC_ALL=C lpstat -r 2>/dev/null)" = "scheduler is running" ]; }
until scheduler_answers; do
  kill -0 "$cupsd_pid" 2>/dev/null || fail_with_log "cupsd ended at start-up"
  [ "$SECONDS" -lt "$setup_deadline" ] || fail_with_log "cupsd did not answer within 60 s"
  sleep 0.1
done
until lpadmin -p "$queue" -E -v "cups-pdf:/$instance" -P "$ppd" 2>"$work/lpadmin.log"; do
  kill -0 "$cupsd_pid" 2>/dev/null || fail_with_log "cupsd ended while the printer was added"
  if [ "$SECONDS" -ge "$setup_deadline" ]; then
    cat "$work/lpadmin.log"
    fail_with_log "cupsd did not accept the printer within 60 s"
  fi
  sleep 0.2
done
lpadmin -p "$queue" -o pdftops-renderer-default=pdftocairo
lpadmin -d "$queue"
[ "$(lpstat -d)" = "system default destination: $queue" ] || fail_with_log "$queue is not the default printer"

export XDG_RUNTIME_DIR=$work/runtime
timeout 60 "$job_program" "$work/expected.txt" || fail_with_log "print_queue_job failed or did not end"

# The job becomes a PDF shortly after the program has handed it over.
pdf=
for _ in $(seq 600); do
  if [ -z "$(lpstat -o "$queue" 2>/dev/null)" ]; then
    pdf=$(find "$work/out" -name '*.pdf' -size +0 | head -n 1)
    [ -n "$pdf" ] && break
  fi
  sleep 0.1
done
[ -n "$pdf" ] || fail_with_log "the queue produced no PDF"

# A printed page reads back as its non-empty lines with runs of blanks
# reduced to one.
words() { tr '\f' '\n' | sed -e 's/[[:space:]]\+/ /g' -e 's/^ //' -e 's/ $//' | sed '/^$/d'; }

diff <(words <"$work/expected.txt") <(pdftotext -layout "$pdf" - | words) ||
  fail "the printed text differs from the results text"

fonts=$(pdffonts "$pdf" | tail -n +3)
echo "$fonts"
if ! grep -q 'LiberationMono' <<<"$fonts" || grep -q 'Type 3' <<<"$fonts"; then
  fail "the report is not printed in Courier New (Liberation Mono)"
fi

# 8 points in a fixed-pitch face: 0.6 x 8 = 4.8 points per character.
advance=$(pdftotext -bbox "$pdf" - | awk '
  match($0, /xMin="[0-9.]+" yMin="[0-9.]+" xMax="[0-9.]+" yMax="[0-9.]+">[^<]+</) {
    s = substr($0, RSTART, RLENGTH)
    split(s, f, "\"")
    word = s; sub(/.*">/, "", word); sub(/<$/, "", word)
    if (length(word) >= 20) { width += f[6] - f[2]; chars += length(word) }
  }
  END { if (chars) printf "%.3f", width / chars; else print 0 }')
echo "character advance: $advance pt"
awk -v a="$advance" 'BEGIN { exit !(a > 4.75 && a < 4.85) }' || fail "the printed font is not 8 points"

# At least 15 mm (42.52 points) between the text and every edge of the paper.
margins=$(pdftotext -bbox "$pdf" - | awk '
  /<page / { match($0, /width="[0-9.]+"/); w = substr($0, RSTART + 7, RLENGTH - 8)
             match($0, /height="[0-9.]+"/); h = substr($0, RSTART + 8, RLENGTH - 9) }
  /<word / { split($0, f, "\"")
             if (!n++ || f[2] < l) l = f[2]; if (n == 1 || f[4] < t) t = f[4]
             if (n == 1 || w - f[6] < r) r = w - f[6]; if (n == 1 || h - f[8] < b) b = h - f[8] }
  END { printf "%.1f %.1f %.1f %.1f", l, t, r, b }')
echo "margins (left top right bottom): $margins pt"
read -r left top right bottom <<<"$margins"
for margin in "$left" "$top" "$right" "$bottom"; do
  awk -v m="$margin" 'BEGIN { exit !(m >= 42.52) }' || fail "the printed page has a margin of $margin points, under 15 mm"
done

echo "PASS: the report went through queue $queue to $(basename "$pdf")"
