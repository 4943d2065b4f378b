#!/usr/bin/env bash
# scripts/run ended with SIGKILL while its app waits for the next command (a
# test that started it dying, say): the sample server and the app it started
# end with it, as they do when it ends any other way.
#
#   run-script-killed.sh SOURCE_ROOT BUILD_FOLDER
set -euo pipefail
root=$1
export ZAVO_BUILD=$2
work=$(mktemp -d "${TMPDIR:-/tmp}/zavo-killed-run-test.XXXXXX")
run_pid=""
server_pid=""
app_pid=""
cleanup() {
  local p
  for p in $run_pid $server_pid $app_pid; do kill -9 "$p" 2>/dev/null || true; done
  [ -n "${ZAVO_KEEP_RUN_TEST:-}" ] || rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "run-script-killed: $*" >&2
  echo "--- scripts/run said ---" >&2
  cat "$work/run.txt" >&2
  exit 1
}

patience=$(sed -n 's/^inline constexpr double kPatienceSeconds = \([0-9]*\);$/\1/p' "$root/tests/support/Patience.h")
[ -n "$patience" ] || fail "no patience in tests/support/Patience.h"

# alive PID: the process runs (a zombie waiting for its reaper has ended).
alive() { [ -e "/proc/$1" ] && ! grep -q '^[0-9]* ([^)]*) Z' "/proc/$1/stat" 2>/dev/null; }
# wait_until CONDITION...: checks the condition every tenth of a second, for
# at most the patience.
wait_until() {
  local i
  for ((i = 0; i < patience * 10; i++)); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}

# Commands come through a FIFO held open here, so the app waits for more.
# The killed run cannot take its own temporary folders away: they go in the
# test's, removed at its end.
mkfifo "$work/commands"
mkdir "$work/tmp"
TMPDIR="$work/tmp" "$root/scripts/run" --no-build --data-dir "$work/data" <"$work/commands" >"$work/screens.txt" \
  2>"$work/run.txt" &
run_pid=$!
exec 3>"$work/commands"
echo "screen" >&3

printed_server() { grep -q "sample server log: .* (process [0-9]*)" "$work/run.txt"; }
wait_until printed_server || fail "no server process id was printed"
server_pid=$(sed -n 's/.*sample server log: .* (process \([0-9]*\))$/\1/p' "$work/run.txt")
# The app: the run's child that runs the built app, once it printed a screen.
app=$(readlink -f "$ZAVO_BUILD/app/zavo")
find_app() {
  local p
  [ -s "$work/screens.txt" ] || return 1
  for p in /proc/[0-9]*; do
    if [ "$(readlink "$p/exe" 2>/dev/null)" = "$app" ] &&
      [ "$(sed -n 's/^PPid:[[:space:]]*//p' "$p/status" 2>/dev/null)" = "$run_pid" ]; then
      app_pid=${p#/proc/}
      return 0
    fi
  done
  return 1
}
wait_until find_app || fail "the app printed no screen"
alive "$server_pid" || fail "the server is not running"

kill -9 "$run_pid"
wait "$run_pid" 2>/dev/null || true
run_pid=""
gone() { ! alive "$server_pid" && ! alive "$app_pid"; }
wait_until gone || fail "$(alive "$server_pid" && echo "the server" || echo "the app") outlived the killed run"
server_pid=""
app_pid=""
echo "run-script-killed: the server and the app ended with the killed run"
