#!/usr/bin/env bash
# Formats every C++ file git knows (sources, headers and the header templates
# CMake configures) with clang-format (.clang-format).
# With --check, changes nothing and fails listing the files it would change.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files '*.cpp' '*.h' '*.h.in')
if [ "${1:-}" = "--check" ]; then
  unformatted=()
  for f in "${files[@]}"; do
    clang-format --dry-run --Werror "$f" >/dev/null 2>&1 || unformatted+=("$f")
  done
  if [ ${#unformatted[@]} -gt 0 ]; then
    echo "clang-format would change these files (run: bash scripts/format.sh):"
    printf '  %s\n' "${unformatted[@]}"
    exit 1
  fi
  exit 0
fi
clang-format -i "${files[@]}"
