# Sourced by compare_batch.sh and ../windows/compare_with_linux.sh: a batch
# command against a reference one on the same cases, each pair of runs
# compared as it streams, so that nothing of the output is kept: the same
# output, the same exit status and the same standard error.
#
# The caller sets:
#   work                 a folder for the runs' standard error and statuses
#   reference, other     arrays: each command with its leading arguments
#   reference_input, other_input
#                        the cases' file as each command names it
#   reference_where, other_where
#                        how a message names each side ("on Linux", "here")
#   other_line_ends      crlf: the other side ends every line of standard
#                        error in CR LF, which is checked and then set aside
#   status_wait          at most how many tenths of a second to wait for the
#                        exit statuses once the output has been compared
# and reads failed, which compare_runs sets to 1 when a pair differs.

# The other side's standard error with its line ends as the reference's.
other_errors() {
  if [ "$other_line_ends" = crlf ]; then
    tr -d '\r' <"$work/other.err"
  else
    cat "$work/other.err"
  fi
}

compare_runs() { # NAME OPTION...
  local name=$1
  shift
  local same=yes
  rm -f "$work/reference.status" "$work/other.status"
  if ! cmp <("${reference[@]}" "$@" "$reference_input" 2>"$work/reference.err"; echo $? >"$work/reference.status") \
      <("${other[@]}" "$@" "$other_input" 2>"$work/other.err"; echo $? >"$work/other.status") \
      >"$work/cmp.txt" 2>&1; then
    echo "$name: the output differs: $(cat "$work/cmp.txt")"
    same=no
  fi
  # Both programs end once cmp has stopped reading; their statuses follow.
  for _ in $(seq "$status_wait"); do
    [ -s "$work/reference.status" ] && [ -s "$work/other.status" ] && break
    sleep 0.1
  done
  local reference_status other_status
  reference_status=$(cat "$work/reference.status") other_status=$(cat "$work/other.status")
  if [ "$reference_status" != "$other_status" ]; then
    echo "$name: exit status $reference_status $reference_where, $other_status $other_where"
    same=no
  fi
  if ! other_errors | cmp -s "$work/reference.err" -; then
    echo "$name: standard error differs:"
    diff "$work/reference.err" <(other_errors) | head -10 || true
    same=no
  fi
  if [ "$other_line_ends" = crlf ]; then
    local bare_line_ends
    bare_line_ends=$(grep -c -v $'\r$' "$work/other.err" || true)
    if [ "$bare_line_ends" != 0 ]; then
      echo "$name: $bare_line_ends lines of standard error $other_where do not end in CR LF"
      same=no
    fi
  fi
  if [ $same = yes ]; then
    echo "$name: the same bytes ($(wc -l <"$work/reference.err") messages, exit status $reference_status)"
  else
    failed=1
  fi
}
