#!/usr/bin/env bash
# korvessa-batch under node (the WebAssembly build) as a user runs it: a file
# named, standard input from a pipe and from a file, a named pipe, a process
# substitution and a file of /proc that says it is empty, -o FILE (which
# appears only once the run completes, with the permissions the file-creation
# mask gives), -o - and -o naming the input (refused, the input left as it
# was), closed standard streams, --jobs beyond what the build runs, and a file
# that is missing; each the same bytes and exit status as the native command.
# Usage: web_batch_test.sh NATIVE_COMMAND WEB_SCRIPT
set -euo pipefail
native=$(realpath "$1") web=$(realpath "$2")
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/korvessa-web-batch.XXXXXX")
trap 'rm -rf "$work"' EXIT
bash "$here/../windows/generate_cases.sh" 2000 5 > "$work/cases.csv"

failures=0
passes=0
expect_same() { # NAME FILE_OF_NATIVE FILE_OF_WEB
  if cmp -s "$2" "$3"; then
    passes=$((passes + 1))
  else
    echo "FAILED: $1: $(cmp "$2" "$3" 2>&1 | head -1)"
    failures=$((failures + 1))
  fi
}
run_both() { # NAME SHELL_WORDS_AFTER_THE_COMMAND
  local name=$1 words=$2 status_native status_web
  set +e
  (cd "$work" && eval "'$native' $words" >"$work/native.out" 2>"$work/native.err")
  status_native=$?
  (cd "$work" && eval "node '$web' $words" >"$work/web.out" 2>"$work/web.err")
  status_web=$?
  set -e
  expect_same "$name: output" "$work/native.out" "$work/web.out"
  expect_same "$name: messages" "$work/native.err" "$work/web.err"
  echo "$status_native" >"$work/native.status"
  echo "$status_web" >"$work/web.status"
  expect_same "$name: exit status ($status_native, $status_web)" "$work/native.status" "$work/web.status"
}

run_both "report of a file" "cases.csv"
run_both "--csv of a file" "--csv cases.csv"
cp "$work/native.out" "$work/csv.expected"
run_both "standard input from a pipe" "--csv < <(cat cases.csv)"
run_both "standard input from a file" "< cases.csv"
run_both "--jobs beyond the build's threads" "--jobs 64 --csv cases.csv"
run_both "a missing file" "missing.csv"
run_both "a bad option" "--jobs 0 cases.csv"
# Standard output, a process substitution and a named pipe: the results of
# the file itself.
run_both "-o -" "--csv -o - cases.csv"
expect_same "-o -: the results of the file" "$work/csv.expected" "$work/web.out"
run_both "a process substitution" "--csv <(cat cases.csv)"
expect_same "a process substitution: the results of the file" "$work/csv.expected" "$work/web.out"
mkfifo "$work/cases.fifo"
run_both "a named pipe" "--csv cases.fifo & cat cases.csv >cases.fifo; wait \$!"
expect_same "a named pipe: the results of the file" "$work/csv.expected" "$work/web.out"
run_both "standard output closed" "--csv cases.csv >&-"
run_both "standard input closed" "--csv <&-"
run_both "-o /dev/stdout, standard output closed" "-o /dev/stdout cases.csv >&-"

# The input under other names: refused as the output, and left as it was.
cp "$work/cases.csv" "$work/input.csv"
ln -s input.csv "$work/link.csv"
ln "$work/input.csv" "$work/hard.csv"
for words in "-o input.csv input.csv" "-o ./input.csv link.csv" "-o link.csv input.csv" \
  "-o hard.csv input.csv" "-o input.csv < input.csv" "input.csv >>input.csv" \
  "-o /dev/stdout input.csv >>input.csv"; do
  run_both "$words" "$words"
  expect_same "$words: the input as it was" "$work/cases.csv" "$work/input.csv"
done
rm "$work/input.csv" "$work/link.csv" "$work/hard.csv" "$work/cases.fifo"

# A file that says it is empty (/proc/self/environ: the environment stands in
# for a CSV file).
environment=$(printf 'vc,pr,wm,ps\n100,95,110,87\n#=')
(env -i "$environment" "$native" --csv /proc/self/environ >"$work/native.out" 2>&1) || true
(env -i "$environment" "$(command -v node)" "$web" --csv /proc/self/environ >"$work/web.out" 2>&1) || true
expect_same "a file that says it is empty" "$work/native.out" "$work/web.out"

(cd "$work" && umask 027 && "$native" --csv -o native.csv cases.csv 2>/dev/null) || true
(cd "$work" && umask 027 && node "$web" --csv -o web.csv cases.csv 2>/dev/null) || true
expect_same "-o FILE: contents" "$work/native.csv" "$work/web.csv"
stat -c %a "$work/native.csv" >"$work/native.mode"
stat -c %a "$work/web.csv" >"$work/web.mode"
expect_same "-o FILE: permissions ($(cat "$work/native.mode"), $(cat "$work/web.mode"))" \
  "$work/native.mode" "$work/web.mode"
leftovers=$(ls "$work" | grep -v -x -e cases.csv -e csv.expected -e native.csv -e web.csv -e 'native\..*' -e 'web\..*' || true)
if [ -z "$leftovers" ]; then
  passes=$((passes + 1))
else
  echo "FAILED: -o FILE: left beside it: $leftovers"
  failures=$((failures + 1))
fi

echo "$passes passed, $failures failed"
[ "$failures" -eq 0 ]
