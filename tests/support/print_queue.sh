# Sourced by the printing checks (tests/system/print_queue_test.sh on Linux,
# tests/desktop-win32/print_wine_test.sh under Wine): a private CUPS
# scheduler with a cups-pdf printer as its default printer, and the reading
# back of the PDF it makes.
#
# The scheduler has its own configuration, spool and socket in a folder of
# the caller's, so a system scheduler is neither needed nor touched; cups-pdf
# reads its settings from /etc/cups only, so this run's settings go to a file
# of its own there, named after the instance and selected by the device URI.
# The caller defines fail (message, exit status 1), stops the scheduler
# (print_queue_pid) and removes the settings file (print_queue_settings)
# when it ends.

readonly print_queue_cupsd=/usr/sbin/cupsd
readonly print_queue_backend=/usr/lib/cups/backend/cups-pdf
readonly print_queue_ppd=/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd
print_queue_pid=
print_queue_settings=

# Why a printing check cannot run here, or nothing when it can.
print_queue_missing() {
  local needed tool
  [ "$(id -u)" -eq 0 ] || { echo "starting a CUPS scheduler needs root"; return; }
  for needed in "$print_queue_cupsd" "$print_queue_backend" "$print_queue_ppd"; do
    [ -e "$needed" ] || { echo "$needed is missing (packages cups, printer-driver-cups-pdf)"; return; }
  done
  for tool in lpadmin lpstat pdftotext pdffonts; do
    command -v "$tool" >/dev/null ||
      { echo "$tool is missing (packages cups-client, poppler-utils)"; return; }
  done
}

# A run killed before its clean-up leaves its cups-pdf settings file in
# /etc/cups: removes those of runs that are no longer alive.
remove_stale_print_queue_settings() {
  local file pid
  for file in /etc/cups/cups-pdf-korvessa*.conf; do
    [ -e "$file" ] || continue
    pid=${file%.conf}
    pid=${pid##*[!0-9]}
    if [[ "$pid" =~ ^[0-9]+$ ]] && ! kill -0 "$pid" 2>/dev/null; then
      rm -f "$file"
    fi
  done
}

# The scheduler's log, after a failure.
show_print_queue_log() {
  echo "--- scheduler log"
  cat "$print_queue_folder/log/error_log" 2>/dev/null || true
}

# start_print_queue FOLDER QUEUE: starts the scheduler with its files in
# FOLDER (a new folder: it and the folder it lies in are made readable to
# all), exports CUPS_SERVER, and adds QUEUE, the cups-pdf printer, as the
# default printer, whose PDFs go to FOLDER/out. Fails with a message (and
# the scheduler's log) when the scheduler does not start or take the printer
# within 60 s.
start_print_queue() {
  print_queue_folder=$1
  local name=$2 instance=korvessa$$ c=$1
  mkdir -p "$c"/{root,spool/tmp,cache,state,log,out,pdf-spool}
  # Filters run as the scheduler's unprivileged user and must reach the
  # spool: FOLDER and the folder it lies in are opened to all.
  chmod 755 "$(dirname "$c")" "$c"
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
CONF
  print_queue_settings=/etc/cups/cups-pdf-$instance.conf
  printf '%s\n' "Out $c/out" "Spool $c/pdf-spool" "AnonDirName $c/out" "Label 0" \
    >"$print_queue_settings"
  "$print_queue_cupsd" -f -c "$c/root/cupsd.conf" -s "$c/root/cups-files.conf" &
  print_queue_pid=$!
  export CUPS_SERVER=$c/cups.sock

  # A scheduler just installed starts slowly the first time (nothing of it is
  # cached yet), and a request sent before it listens fails ("lpadmin: Unable
  # to connect to server: Bad file descriptor"). lpstat -r says whether it
  # answers, but exits with status 0 either way: its words tell. Then the
  # first administrative request is repeated until it is accepted, in case
  # the scheduler answers before it takes one.
  local until_time=$((SECONDS + 60))
  until [ "$(LC_ALL=C lpstat -r 2>/dev/null)" = "scheduler is running" ]; do
    kill -0 "$print_queue_pid" 2>/dev/null || { show_print_queue_log; fail "cupsd ended at start-up"; }
    [ "$SECONDS" -lt "$until_time" ] || { show_print_queue_log; fail "cupsd did not answer within 60 s"; }
    sleep 0.1
  done
  until lpadmin -p "$name" -E -v "cups-pdf:/$instance" -P "$print_queue_ppd" 2>"$c/lpadmin.log"; do
    kill -0 "$print_queue_pid" 2>/dev/null ||
      { show_print_queue_log; fail "cupsd ended while the printer was added"; }
    if [ "$SECONDS" -ge "$until_time" ]; then
      cat "$c/lpadmin.log"
      show_print_queue_log
      fail "cupsd did not accept the printer within 60 s"
    fi
    sleep 0.2
  done
  # Without cairo's renderer the PDF carries a Type 3 font whose text cannot
  # be read back.
  lpadmin -p "$name" -o pdftops-renderer-default=pdftocairo
  lpadmin -d "$name"
  [ "$(lpstat -d)" = "system default destination: $name" ] ||
    { show_print_queue_log; fail "$name is not the default printer"; }
}

# The PDF that QUEUE made of the job handed to it, once the queue is empty;
# nothing when none has come within TENTHS tenths of a second.
printed_pdf() {
  local name=$1 tenths=$2 pdf
  for _ in $(seq "$tenths"); do
    if [ -z "$(lpstat -o "$name" 2>/dev/null)" ]; then
      pdf=$(find "$print_queue_folder/out" -name '*.pdf' -size +0 | head -n 1)
      [ -n "$pdf" ] && { echo "$pdf"; return; }
    fi
    sleep 0.1
  done
}

# A printed page as it reads back: its non-empty lines with runs of blanks
# reduced to one (a hyphen in the font's encoding reads back as a soft
# hyphen).
printed_words() {
  tr '\f' '\n' | sed -e 's/\xc2\xad/-/g' -e 's/[[:space:]]\+/ /g' -e 's/^ //' -e 's/ $//' |
    sed '/^$/d'
}

# Fails unless the PDF's text is set in Liberation Mono (Courier New) as a
# font whose text reads back (not Type 3).
check_printed_font() {
  local fonts
  fonts=$(pdffonts "$1" | tail -n +3)
  echo "$fonts"
  grep -q LiberationMono <<<"$fonts" && ! grep -q 'Type 3' <<<"$fonts" ||
    fail "the report is not printed in Courier New (Liberation Mono)"
}

# The width of a character in points, over the words of 20 characters or
# more: 4.8 for 8 points of a fixed-pitch face (0.6 x 8).
character_advance() {
  pdftotext -bbox "$1" - | awk '
    match($0, /xMin="[0-9.]+" yMin="[0-9.]+" xMax="[0-9.]+" yMax="[0-9.]+">[^<]+</) {
      s = substr($0, RSTART, RLENGTH)
      split(s, f, "\"")
      word = s; sub(/.*">/, "", word); sub(/<$/, "", word)
      if (length(word) >= 20) { width += f[6] - f[2]; chars += length(word) }
    }
    END { if (chars) printf "%.3f", width / chars; else print 0 }'
}

# "LEFT TOP RIGHT BOTTOM": the room in points between the text and each edge
# of the paper, the least over the pages.
page_margins() {
  pdftotext -bbox "$1" - | awk '
    /<page / { match($0, /width="[0-9.]+"/); w = substr($0, RSTART + 7, RLENGTH - 8)
               match($0, /height="[0-9.]+"/); h = substr($0, RSTART + 8, RLENGTH - 9) }
    /<word / { split($0, f, "\"")
               if (!n++ || f[2] < l) l = f[2]; if (n == 1 || f[4] < t) t = f[4]
               if (n == 1 || w - f[6] < r) r = w - f[6]; if (n == 1 || h - f[8] < b) b = h - f[8] }
    END { printf "%.1f %.1f %.1f %.1f", l, t, r, b }'
}

# Fails unless every one of the margins given ("LEFT TOP RIGHT BOTTOM") is at
# least 15 mm (42.52 points).
check_margins() {
  local margin
  for margin in $1; do
    awk -v m="$margin" 'BEGIN { exit !(m >= 42.52) }' ||
      fail "the printed page has a margin of $margin points, under 15 mm ($1)"
  done
}
