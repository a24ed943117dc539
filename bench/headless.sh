#!/usr/bin/env bash
# How much faster than real time the headless runner plays: a save after 20 minutes of scripted
# play (holding on the room, exchanging, buying in every panel), then a further simulated hour of
# the same play at a 1/60 s step with the stores on. Prints the speed as a multiple of real time.
#
# The player owns no-ads (a forced advert would cover the room and every click would miss), and
# the hour's script closes the start-up offer before it plays. The benchmark fails when a click
# of its play misses or the hour buys no level: a figure for play that did not happen measures
# nothing.
#
#   bash bench/headless.sh build/release/idle-channel [MINUTES]
# With BENCH_RECORD=FILE the hour is also recorded to FILE (for --replay on BENCH_RECORD_SAVE,
# a copy of the save it started from).
set -euo pipefail
BIN=$(realpath "$1"); MINUTES=${2:-60}
source_dir=$(cd "$(dirname "$0")/.." && pwd)
WORK=${BENCH_WORK:-$(mktemp -d)}; [ -n "${BENCH_WORK:-}" ] || trap 'rm -rf "$WORK"' EXIT; mkdir -p "$WORK"
fail() { echo "headless benchmark: $*" >&2; exit 1; }
run() { "$BIN" --headless --content "$source_dir/content" --save-dir "$WORK/save" --quiet "$@"; }
value() { sqlite3 "$WORK/save/$1" "SELECT value FROM kv WHERE key = '$2'"; }
# misses SINCE_LINE: the clicks of the play that met a hidden or covered button.
misses() { tail -n +"$1" "$WORK/save/idle-channel.log" | grep -c 'the click missed' || true; }
log_lines() { wc -l <"$WORK/save/idle-channel.log"; }

run --seconds 0.1 >/dev/null
sqlite3 "$WORK/save/settings.db" "INSERT OR REPLACE INTO kv(key,kind,value) VALUES('noAds',2,1)"
python3 "$source_dir/tests/app/data/make_play_script.py" 20 >"$WORK/warm.txt"
from=$(log_lines)
run --seconds 1200 --script "$WORK/warm.txt" >/dev/null
missed=$(misses "$from")
[ "$missed" = 0 ] || fail "$missed clicks of the warm-up missed (see $WORK/save/idle-channel.log)"

# The same play again without the first-run choices the save has made. The start-up offer
# alternates between VIP and no-ads with each start (the save's counter, counted up on start).
offers=$(value save.db VIP); offers=$(( ${offers:-0} + 1 ))
if (( offers % 2 == 1 )); then offer=Canvas/NoAdsPanel/Card/Close
elif [ "$(value save.db HasVip)" != 1 ]; then offer=Canvas/VipPanel/Card/Close
else offer=; fi
{
  [ -z "$offer" ] || echo "14.70 click $offer"
  python3 "$source_dir/tests/app/data/make_play_script.py" "$MINUTES" |
    grep -v -e GenderPanel -e LanguagePanel -e CutscenePanel -e PrivacyPanel |
    # A new city brings its story and a start-up offer while the next hold on the room goes on:
    # after each try at unlocking a city, before the next round of shopping and the hold after
    # it, the back key closes what is open on top (it does nothing over the bare room).
    awk '$3 ~ /MapPanel\/Card\/Unlock$/ { after_unlock = 2 }
         after_unlock && ($3 ~ /ExchangeButton$/ || ($2 == "down" && after_unlock == 1)) {
           for (k = 3; k >= 1; --k) printf "%.2f key escape\n", $1 - 0.1 * k; --after_unlock }
         { print }'
} >"$WORK/play.txt"
levels_before=$(value save.db AllUpgrades)
seconds=$((MINUTES * 60))
[ -z "${BENCH_RECORD:-}" ] || { rm -rf "${BENCH_RECORD_SAVE:?}"; cp -r "$WORK/save" "$BENCH_RECORD_SAVE"; }
cp -r "$WORK/save" "$WORK/start"
record=(); [ -z "${BENCH_RECORD:-}" ] || record=(--record "$BENCH_RECORD")
from=$(log_lines)
start=$(date +%s.%N)
run --seconds "$seconds" --script "$WORK/play.txt" "${record[@]}" >"$WORK/out.txt"
end=$(date +%s.%N)
missed=$(misses "$from")
[ "$missed" = 0 ] || fail "$missed clicks of the hour missed (see $WORK/save/idle-channel.log)"
levels_after=$(value save.db AllUpgrades)
(( levels_after > levels_before )) || fail "the hour bought no level ($levels_before levels before, $levels_after after)"
awk -v s="$seconds" -v a="$start" -v b="$end" -v l=$((levels_after - levels_before)) \
  'BEGIN { w = b - a; printf "headless: %d simulated s in %.2f s of wall time: %.0fx real time (%d levels bought)\n", s, w, s / w, l }'
# The same hour again under strace (when it is there), for the disk syncs made on the frame's
# thread (the process's first) during play: between the log's first and last line of a played
# command. Opening the files before play and closing them after it sync too; not timed.
if command -v strace >/dev/null; then
  rm -rf "$WORK/save"; cp -r "$WORK/start" "$WORK/save"; rm -f "$WORK/save/idle-channel.lock"
  strace -f -qq -s 64 -e trace=fsync,fdatasync,sync_file_range,write -o "$WORK/syncs.txt" \
    "$BIN" --headless --content "$source_dir/content" --save-dir "$WORK/save" --quiet --seconds "$seconds" \
    --script "$WORK/play.txt" >/dev/null
  awk 'NR == 1 { main = $1 }
       $2 ~ /^write\(/ && /click: / { played = 1; m_at_last += m_since; o_at_last += o_since; m_since = o_since = 0 }
       played && $2 ~ /^(fsync|fdatasync|sync_file_range)\(/ { if ($1 == main) m_since++; else o_since++ }
       END { printf "headless: %d disk syncs on the frame thread during the hour'"'"'s play, %d on other threads\n", m_at_last, o_at_last }' \
    "$WORK/syncs.txt"
fi
