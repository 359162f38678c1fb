#!/usr/bin/env bash
# Runs a command in a terminal of its own (script(1)'s pseudo-terminal), with
# its exit status: Wine gives a Windows program a console only when it runs
# in a terminal. Standard input is not the terminal's keyboard.
# Usage: in_terminal.sh COMMAND [ARGUMENT...]
set -euo pipefail
command=$(printf '%q ' "$@")
exec script --quiet --return --command "$command" /dev/null </dev/null
