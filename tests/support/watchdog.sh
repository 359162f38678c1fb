# Sourced by the system-check scripts. ctest ends a test that overruns its
# timeout with SIGKILL, which leaves no chance to clean up; start_watchdog
# makes the script give up by itself after SECONDS (it is sent SIGTERM), so
# its EXIT trap still stops what it started. The trap calls stop_watchdog.

watchdog_pid=

start_watchdog() {
  local seconds=$1
  (
    trap 'kill "$sleeper" 2>/dev/null; exit 0' TERM
    sleep "$seconds" &
    sleeper=$!
    wait "$sleeper" && echo "FAIL: no result after $seconds s" && kill -TERM $$
  ) &
  watchdog_pid=$!
}

stop_watchdog() {
  kill "$watchdog_pid" 2>/dev/null || true
}
