#!/usr/bin/env bash
# scripts/run --server on the built programs: two apps against one running
# sample server, as two phones. The first signs in as 阿青 and asks to join
# 小明's activity "山野晨光"; the second, from its own data folder, signs in
# as 小明 and finds her among the participants with "通过" and "拒绝". An
# address that is not a sample server's, one where nothing answers, and
# options for a server the run does not start are refused before anything
# runs.
#
#   run-script-second-app.sh SOURCE_ROOT BUILD_FOLDER
set -euo pipefail
root=$1
export ZAVO_BUILD=$2
work=$(mktemp -d "${TMPDIR:-/tmp}/zavo-second-app-test.XXXXXX")
server_pid=""
cleanup() {
  [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null && wait "$server_pid" 2>/dev/null
  [ -n "${ZAVO_KEEP_RUN_TEST:-}" ] || rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "run-script-second-app: $*" >&2
  for f in "$work"/*.txt; do
    echo "--- $(basename "$f") ---" >&2
    cat "$f" >&2
  done
  exit 1
}

# The sample server a first scripts/run would have started, ending with this
# test however it ends (ZAVO_CHILD).
source "$root/scripts/lib/common.sh"
# Its output file is there before it is: the wait below reads it at once.
: >"$work/server-out.txt"
${ZAVO_CHILD[@]+"${ZAVO_CHILD[@]}"} "$ZAVO_BUILD/tools/sample-server/zavo-sample-server" --port 0 --host 127.0.0.1 --data-dir "$work/world" \
  >"$work/server-out.txt" 2>"$work/server-log.txt" &
server_pid=$!
url=""
for _ in $(seq 1 600); do
  url=$(sed -n 's/^zavo-sample-server: serving //p' "$work/server-out.txt")
  [ -n "$url" ] && break
  sleep 0.1
done
[ -n "$url" ] || fail "the sample server printed no address"

patience=$(sed -n 's/^inline constexpr double kPatienceSeconds = \([0-9]*\);$/\1/p' "$root/tests/support/Patience.h")
[ -n "$patience" ] || fail "no patience in tests/support/Patience.h"

# Refused before anything runs.
expect_refused() {
  local want=$1 name=$2
  shift 2
  local status=0
  "$root/scripts/run" --no-build "$@" </dev/null >"$work/refused.txt" 2>&1 || status=$?
  [ "$status" -eq "$want" ] || fail "$name: status $status, not $want"
}
expect_refused 2 "a page that is no sample server's" --server "${url%/index.php}/other.php"
expect_refused 2 "an empty address" --server ""
expect_refused 2 "an option for a server it does not start" --server "$url" --server-option --refuse-follows
expect_refused 1 "nothing answering" --server "http://127.0.0.1:1/index.php"
rm -f "$work/refused.txt"

# play NAME DATA COMMAND...: one app against the running server, the
# commands a line each.
play() {
  local name=$1 data=$2 status=0
  shift 2
  printf '%s\n' "$@" >"$work/$name-script.txt"
  "$root/scripts/run" --no-build --reply-wait "$patience" --data-dir "$data" --server "$url" \
    <"$work/$name-script.txt" >"$work/$name-screens.txt" 2>"$work/$name-run.txt" || status=$?
  [ "$status" -eq 0 ] || fail "$name: scripts/run ended with status $status"
}
play joiner "$work/phone1" "tap 登录" "type 13800000002" "tap 密码" "type sample2" "tap #9" "wait 2" \
  "tab 1" "tap 山野晨光" "tap 参加活动"
grep -q "sample server: ${url} (started by another run" "$work/joiner-run.txt" || fail "the running server was not named"
grep -q "sample server log: " "$work/joiner-run.txt" && fail "a server of its own was started"
grep -q '"等待审核"' "$work/joiner-screens.txt" || fail "the join was not sent"

play organiser "$work/phone2" "tap 登录" "type 13800000001" "tap 密码" "type sample1" "tap #9" "wait 2" \
  "tab 1" "tap 山野晨光" "tap 参与者"
last=$(awk '/^> /{block=""} {block=block $0 "\n"} END {printf "%s", block}' "$work/organiser-screens.txt")
grep -A2 'UILabel ([^)]*) "阿青"' <<<"$last" | grep -q '"通过"' || fail "the organiser does not see 阿青's join to pass"
[ -d "$work/phone1" ] && [ -d "$work/phone2" ] || fail "each app kept no data folder of its own"
kill -0 "$server_pid" 2>/dev/null || fail "the running server was stopped"
echo "run-script-second-app: passed"
