#!/usr/bin/env bash
# scripts/run on the built programs with a fresh data folder, playing a script
# that signs in, picks three photos of the showcase library and publishes
# them. Passes when the square's first row is the new work, marked "发送成功!",
# and a second run on the same --data-dir, still signed in, finds the work in
# the latest feed: the sample server went on from the world the first kept.
#
#   run-script-publishes.sh SOURCE_ROOT BUILD_FOLDER
set -euo pipefail
root=$1
export ZAVO_BUILD=$2
work=$(mktemp -d "${TMPDIR:-/tmp}/zavo-run-test.XXXXXX")
trap '[ -n "${ZAVO_KEEP_RUN_TEST:-}" ] || rm -rf "$work"' EXIT

cat >"$work/script.txt" <<'SCRIPT'
# Sign in from the intro pages (#9 is the login screen's "登录" button).
tap 登录
type 13800000001
tap 密码
type sample1
tap #9
# The camera button over the centre tab: the compose screen.
tap #43
type #风光# 三张样例照片
# The add-photos cell, the first album, three photos of it.
tap #9
select 0
select 0
select 1
select 2
tap 下一步(3)
tap 发送
wait 1
wait 5
SCRIPT

# Every reply is waited for as long as the suite waits for anything.
patience=$(sed -n 's/^inline constexpr double kPatienceSeconds = \([0-9]*\);$/\1/p' "$root/tests/support/Patience.h")
[ -n "$patience" ] || { echo "run-script-publishes: no patience in tests/support/Patience.h" >&2; exit 1; }

status=0
"$root/scripts/run" --no-build --reply-wait "$patience" --data-dir "$work/data" <"$work/script.txt" >"$work/screens.txt" 2>"$work/run.txt" || status=$?
fail() {
  echo "run-script-publishes: $*" >&2
  echo "--- scripts/run said ---" >&2
  cat "$work/run.txt" >&2
  echo "--- screens ---" >&2
  cat "$work/screens.txt" >&2
  echo "--- app log ---" >&2
  cat "$work/data/zavo.log" >&2 || true
  exit 1
}
[ "$status" -eq 0 ] || fail "scripts/run ended with status $status"
grep -q "photo library: $work/data/Media/Photos (the showcase photos" "$work/run.txt" || fail "no showcase library announced"
[ "$(find "$work/data/Media/Photos" -type f | wc -l)" -ge 12 ] || fail "fewer than twelve photos in the library"
grep -q "sample server log: " "$work/run.txt" || fail "the server log's path was not printed"
log=$(sed -n 's/^==> sample server log kept: //p' "$work/run.txt")
[ -s "$log" ] || fail "the sample server's log was not kept"
rm -rf "$(dirname "$log")"
# The last screen printed: the square, the new work on top as sent.
last=$(awk '/^> /{block=""} {block=block $0 "\n"} END {printf "%s", block}' "$work/screens.txt")
grep -q 'screen=HotSquareViewController' <<<"$last" || fail "the last screen is not the square"
first_time=$(grep -m1 -o 'UILabel (83,35,138,21) "[^"]*"' <<<"$last" || true)
[ "$first_time" = 'UILabel (83,35,138,21) "发送成功!"' ] || fail "the first row reads $first_time, not \"发送成功!\""
first_text=$(grep -m1 -o 'ZavoAtLabel ([^)]*) "[^"]*"' <<<"$last" || true)
grep -q '"#风光# 三张样例照片"' <<<"$first_text" || fail "the first work is $first_text"
grep -q 'SquareImageCell (0,70,320,320) row=0.1' <<<"$last" || fail "the new work shows no photo"
grep -A5 'SquareImageCell (0,70,320,320) row=0.1' <<<"$last" | grep -q 'UILabel (21,0,18,20) "3"' ||
  fail "the new work does not count three photos"
grep -Eq "sample server log: .* \(process [0-9]+\)" "$work/run.txt" || fail "the server's process id was not printed"
[ "$(stat -c %a "$work/data/zavo.log")" = 600 ] || fail "the app's log is not private: $(stat -c %a "$work/data/zavo.log")"
[ "$(stat -c %a "$work/data/sample-server")" = 700 ] || fail "the server's world folder is not private"
[ -s "$work/data/sample-server/world.json" ] || fail "the server kept no world in the data folder"

# The next run on the same folder: no sign-in, the latest feed.
printf '%s\n' 'wait 3' 'tap 最新' 'wait 3' >"$work/again.txt"
status=0
"$root/scripts/run" --no-build --reply-wait "$patience" --data-dir "$work/data" <"$work/again.txt" >"$work/screens2.txt" 2>"$work/run2.txt" || status=$?
cat "$work/run2.txt" >>"$work/run.txt"
cat "$work/screens2.txt" >>"$work/screens.txt"
[ "$status" -eq 0 ] || fail "the second scripts/run ended with status $status"
last=$(awk '/^> /{block=""} {block=block $0 "\n"} END {printf "%s", block}' "$work/screens2.txt")
grep -q 'screen=AllSquareViewController' <<<"$last" || fail "the second run is not on the latest feed (signed out?)"
grep -q '"#风光# 三张样例照片"' <<<"$last" || fail "the second run does not see the work the first published"
log=$(sed -n 's/^==> sample server log kept: //p' "$work/run2.txt")
grep -q "going on from the world in $work/data/sample-server" "$log" || fail "the second server did not read the kept world"
rm -rf "$(dirname "$log")"
echo "run-script-publishes: the work is at the top of the square, sent, and still there in the next run"
