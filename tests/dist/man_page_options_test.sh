#!/usr/bin/env bash
# A command's manual page describes, under OPTIONS (one .TP entry each),
# every option that its --help lists, and no option that it rejects.
#
# Usage: man_page_options_test.sh COMMAND MANUAL_PAGE
set -euo pipefail

command=${1:?usage: man_page_options_test.sh COMMAND MANUAL_PAGE}
page=${2:?manual page missing}
name=$(basename "$page")

# Options named at the start of an entry of --help, such as "  -o FILE".
help_options=$("$command" --help | grep -oE '^ {2,}-{1,2}[A-Za-z][A-Za-z-]*' | tr -d ' ' | sort -u)

# Options named in the tag line of each entry of the OPTIONS section, with
# roff's "\-" read as "-".
page_options=$(awk '
  /^\.SH/ { in_options = ($0 ~ /^\.SH OPTIONS/) }
  in_options && tag { print; tag = 0; next }
  in_options && /^\.TP/ { tag = 1 }
' "$page" | sed 's/\\-/-/g' | grep -oE '(^|[ "])-{1,2}[A-Za-z][A-Za-z-]*' | tr -d ' "' | sort -u)

status=0
for option in $(comm -23 <(echo "$help_options") <(echo "$page_options")); do
  echo "FAIL: $name does not describe $option, which --help lists"
  status=1
done
# An option the page adds to --help's (such as a short form) must be one the
# command knows.
for option in $(comm -13 <(echo "$help_options") <(echo "$page_options")); do
  complaint=$("$command" "$option" </dev/null 2>&1 >/dev/null || true)
  if [[ "$complaint" == *"unknown option"* ]]; then
    echo "FAIL: $name describes $option, which the command rejects"
    status=1
  fi
done
[ "$status" -eq 0 ] && echo "PASS: $name describes $(echo "$help_options" | tr '\n' ' ')"
exit "$status"
