#!/usr/bin/env bash
# How much faster than real time the headless runner plays: a save after 20 minutes of scripted
# play (holding on the room, exchanging, buying in every panel), then a further simulated hour of
# the same play at a 1/60 s step with the stores on. Prints the speed as a multiple of real time.
#
#   bash bench/headless.sh build/release/idle-channel [MINUTES]
set -euo pipefail
BIN=$(realpath "$1"); MINUTES=${2:-60}
source_dir=$(cd "$(dirname "$0")/.." && pwd)
WORK=$(mktemp -d); trap 'rm -rf "$WORK"' EXIT
python3 "$source_dir/tests/app/data/make_play_script.py" 20 >"$WORK/warm.txt"
"$BIN" --headless --seconds 1200 --script "$WORK/warm.txt" --save-dir "$WORK/save" --quiet >/dev/null
# The same play again, without the first-run choices the save has already made.
python3 "$source_dir/tests/app/data/make_play_script.py" "$MINUTES" | grep -v -e GenderPanel -e LanguagePanel >"$WORK/play.txt"
seconds=$((MINUTES * 60))
start=$(date +%s.%N)
"$BIN" --headless --seconds "$seconds" --script "$WORK/play.txt" --save-dir "$WORK/save" --quiet >"$WORK/out.txt"
end=$(date +%s.%N)
awk -v s="$seconds" -v a="$start" -v b="$end" \
  'BEGIN { w = b - a; printf "headless: %d simulated s in %.2f s of wall time: %.0fx real time\n", s, w, s / w }'
