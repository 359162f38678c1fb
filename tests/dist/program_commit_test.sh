#!/usr/bin/env bash
# Where a build takes its commit from (cmake/ProgramCommit.cmake): a git
# checkout's HEAD, "-dirty" once a tracked file changes; a folder that is no
# checkout's top (a copy inside another checkout) or no checkout at all:
# the commit git archive wrote into cmake/ArchiveCommit.txt, or none while
# that file is unexpanded or missing.
# Usage: program_commit_test.sh SOURCE_DIR
set -euo pipefail
source_dir=$(realpath "${1:?usage: program_commit_test.sh SOURCE_DIR}")
work=$(mktemp -d "${TMPDIR:-/tmp}/korvessa-commit.XXXXXX")
trap 'rm -rf "$work"' EXIT
failed=0
commit_of() { cmake -DSOURCE_DIR="$1" -P "$source_dir/cmake/ProgramCommit.cmake"; }
expect() {
  local shown
  shown=$(commit_of "$2")
  if [ "$shown" = "$3" ]; then
    echo "ok: $1: '$shown'"
  else
    echo "FAIL: $1: '$shown', expected '$3'"
    failed=1
  fi
}

# A checkout of its own, with the module and an unexpanded archive file.
repo=$work/repo
mkdir -p "$repo/cmake"
cp "$source_dir/cmake/ProgramCommit.cmake" "$source_dir/cmake/ArchiveCommit.txt" "$repo/cmake/"
printf 'cmake/ArchiveCommit.txt export-subst\n' >"$repo/.gitattributes"
git -C "$repo" init -q
git -C "$repo" add -A
git -C "$repo" -c user.name=t -c user.email=t@t.invalid commit -q -m first
head=$(git -C "$repo" rev-parse HEAD)
expect "a clean checkout" "$repo" "${head:0:12}"
echo changed >>"$repo/.gitattributes"
expect "a checkout with a changed file" "$repo" "${head:0:12}-dirty"
git -C "$repo" checkout -q -- .gitattributes
touch "$repo/untracked"
expect "a checkout with an untracked file" "$repo" "${head:0:12}"

# Not a checkout's top: the archive file decides.
mkdir -p "$repo/inner/cmake"
cp "$source_dir/cmake/ArchiveCommit.txt" "$repo/inner/cmake/"
expect "a copy inside another checkout, unexpanded" "$repo/inner" ""
mkdir "$work/archive"
git -C "$repo" archive HEAD | tar -x -C "$work/archive"
expect "git archive's files" "$work/archive" "${head:0:12}"
mkdir "$work/bare"
expect "no git, no archive file" "$work/bare" ""
exit $failed
