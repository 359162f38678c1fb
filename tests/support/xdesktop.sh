# shellcheck shell=bash
# Sourced by the scripts that run our programs in a real X server: Xvfb (it
# picks a free display) with the openbox window manager, Qt's xcb platform,
# and xdotool to find, activate and click windows.
#
# pids holds the processes started, in order; a script adds its own and its
# EXIT trap calls stop_started, which stops them last first (begin_run sets
# up such a trap). fail reports a failure and exits; a script may define its
# own after sourcing this file.

# shellcheck source=watchdog.sh
source "$(dirname "${BASH_SOURCE[0]}")/watchdog.sh"

pids=()

fail() {
  echo "FAIL: $*"
  exit 1
}

# Exits with 77 (skipped) when one of the tools named is missing.
require_tools() {
  local tool package
  for tool in "$@"; do
    command -v "$tool" >/dev/null && continue
    case "$tool" in
    Xvfb) package=xvfb ;;
    xprop) package=x11-utils ;;
    *) package=$tool ;;
    esac
    echo "SKIPPED: $tool is missing (package $package)"
    exit 77
  done
}

stop_started() {
  local i
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
    kill "${pids[i]}" 2>/dev/null || true
    wait "${pids[i]}" 2>/dev/null || true
  done
}

# Makes a temporary folder, $work, whose name starts with the prefix given,
# and makes the script give up after the seconds given (see watchdog.sh); at
# exit the EXIT trap stops what was started and removes $work.
begin_run() {
  work=$(mktemp -d "/tmp/$1.XXXXXX")
  trap end_run EXIT
  start_watchdog "$2"
}

end_run() {
  stop_watchdog
  stop_started
  rm -rf "$work"
}

# Runs the command given every 0.1 s until it succeeds, at most TRIES times.
poll() {
  local tries=$1 try
  shift
  for ((try = 0; try < tries; try++)); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}

openbox_ready() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }

# Starts Xvfb (its screen XVFB_SCREEN, 1024x768x24 unless set) and openbox,
# and sets the environment up for a Qt program on that display, with
# DIR/home as its home and DIR/runtime as its runtime folder. The servers'
# logs go to DIR and are shown when one fails to start.
start_x_desktop() {
  local dir=$1
  mkdir -p "$dir"/{home,runtime}
  chmod 700 "$dir/runtime"

  # The X server writes its display number to the given descriptor when ready.
  Xvfb -displayfd 9 -screen 0 "${XVFB_SCREEN:-1024x768x24}" -nolisten tcp 9>"$dir/display" \
    2>"$dir/xvfb.log" &
  pids+=($!)
  poll 100 test -s "$dir/display" || { cat "$dir/xvfb.log"; fail "Xvfb did not start"; }
  DISPLAY=":$(head -n 1 "$dir/display")"
  export DISPLAY

  export HOME=$dir/home XDG_RUNTIME_DIR=$dir/runtime XDG_CONFIG_HOME=$dir/home/.config
  openbox --sm-disable >"$dir/openbox.log" 2>&1 &
  pids+=($!)
  # openbox is ready once it has announced itself on the root window.
  poll 100 openbox_ready || { cat "$dir/openbox.log"; fail "openbox did not start"; }

  export LC_ALL=C.UTF-8 QT_QPA_PLATFORM=xcb
  unset QT_QPA_PLATFORMTHEME
}

# Prints the id of a visible window whose name matches the pattern; fails
# when there is none.
visible_window() {
  local id
  id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1) || true
  [ -n "$id" ] && echo "$id"
}

# Waits up to about 20 s for a visible window whose name matches the pattern
# and prints its id.
wait_window() { poll 200 visible_window "$1"; }

no_visible_window() { ! visible_window "$1" >/dev/null; }

# Waits up to about 10 s until no visible window's name matches the pattern.
wait_gone() { poll 100 no_visible_window "$1"; }

# Gives a window the keyboard focus; waits at most 10 s for the window
# manager to do so.
activate() { timeout 10 xdotool windowactivate --sync "$1" 2>/dev/null || true; }

# Clicks at client coordinates x, y of a window. The pointer leaves the
# window first: when it is already at the point, xdotool's --sync waits for
# a move that never comes (about 15 s).
click_at() {
  xdotool mousemove 0 0
  xdotool mousemove --sync --window "$1" "$2" "$3" click 1
}

# Presses keys one after the other, press_pause seconds apart (0.2 unless
# the script sets it), giving the program time to open and close menus in
# between.
press() {
  local key
  for key in "$@"; do
    xdotool key "$key"
    sleep "${press_pause:-0.2}"
  done
}

# Types the values given into the focused field and the ones after it, Tab
# leading from one to the next.
type_fields() {
  xdotool type --delay 30 "$1"
  shift
  local value
  for value in "$@"; do
    xdotool key Tab
    xdotool type --delay 30 "$value"
  done
}
