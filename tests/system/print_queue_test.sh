#!/usr/bin/env bash
# Prints a report through a real print queue and reads back the PDF that the
# queue produced.
#
# Starts a private CUPS scheduler with the cups-pdf printer as its default
# printer (tests/support/print_queue.sh), lets print_queue_job print through
# the results window, waits for the PDF and checks its text, font, size and
# margins. Stops the scheduler it started.
#
# Usage: print_queue_test.sh PATH/TO/print_queue_job
# Exit status 77 (skipped) when not run as root or when CUPS, cups-pdf or
# poppler-utils are missing.
set -euo pipefail

job_program=${1:?usage: print_queue_test.sh PATH/TO/print_queue_job}
readonly queue=KorvessaTestPDF
here=$(dirname "${BASH_SOURCE[0]}")
# shellcheck source=../support/print_queue.sh
source "$here/../support/print_queue.sh"

missing=$(print_queue_missing)
if [ -n "$missing" ]; then
  echo "SKIPPED: $missing"
  exit 77
fi

# ctest ends a test that overruns its timeout with SIGKILL, which leaves no
# chance to clean up; the script gives up well before that, and the EXIT trap
# stops the scheduler and removes its files.
readonly deadline=150
# shellcheck source=../support/watchdog.sh
source "$here/../support/watchdog.sh"
remove_stale_print_queue_settings

work=$(mktemp -d /tmp/korvessa-print-queue.XXXXXX)
cleanup() {
  stop_watchdog
  if [ -n "$print_queue_pid" ]; then
    kill "$print_queue_pid" 2>/dev/null || true
    wait "$print_queue_pid" 2>/dev/null || true
  fi
  [ -z "$print_queue_settings" ] || rm -f "$print_queue_settings"
  rm -rf "$work"
}
trap cleanup EXIT
start_watchdog "$deadline"

fail() {
  echo "FAIL: $*"
  exit 1
}

start_print_queue "$work/cups" "$queue"
mkdir -p "$work/runtime"
chmod 700 "$work/runtime"
export XDG_RUNTIME_DIR=$work/runtime
timeout 60 "$job_program" "$work/expected.txt" ||
  { show_print_queue_log; fail "print_queue_job failed or did not end"; }

# The job becomes a PDF shortly after the program has handed it over.
pdf=$(printed_pdf "$queue" 600)
[ -n "$pdf" ] || { show_print_queue_log; fail "the queue produced no PDF"; }

diff <(printed_words <"$work/expected.txt") <(pdftotext -layout "$pdf" - | printed_words) ||
  fail "the printed text differs from the results text"
check_printed_font "$pdf"
advance=$(character_advance "$pdf")
echo "character advance: $advance pt"
awk -v a="$advance" 'BEGIN { exit !(a > 4.75 && a < 4.85) }' || fail "the printed font is not 8 points"
margins=$(page_margins "$pdf")
echo "margins (left top right bottom): $margins pt"
check_margins "$margins"

echo "PASS: the report went through queue $queue to $(basename "$pdf")"
