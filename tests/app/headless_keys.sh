#!/usr/bin/env bash
# Keys in a headless script, as the window gives them: Space held on the room earns at the tap
# rate, Tab and Shift+Tab move the focus and Enter presses the focused button.
#
#   bash tests/app/headless_keys.sh BUILD/idle-channel SOURCE_DIR
set -euo pipefail
game="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
likes() { grep '^Like ' <<<"$1" | cut -d' ' -f2; }

# A returning player (host chosen, privacy answered, past the tutorial and the story), copied
# once for each run.
"$game" --headless --seconds 0.1 --save-dir "$work/start" --quiet >/dev/null
sqlite3 "$work/start/save.db" "INSERT OR REPLACE INTO kv(key,kind,value) VALUES('Gender',2,1),('isWaitingForPrivacy',1,0),('Tutorial',1,1),('TutorialOverlay',1,1),('1Active',1,1),('1Active2CutScene',1,1)"
# The map is up some five seconds in and the start-up offer over it four seconds later: each
# run closes the offer with Escape first (headless time is the same in every run).
run() {  # run NAME SCRIPT-TEXT: the run's output; its log is $work/NAME/idle-channel.log
  cp -r "$work/start" "$work/$1"
  printf '11 key escape\n%s\n' "$2" >"$work/$1.txt"
  "$game" --headless --seconds 20 --script "$work/$1.txt" --save-dir "$work/$1" --quiet
}

idle=$(run idle "# nothing more")
held=$(run held $'12 hold space\n18 let-go space')
awk -v a="$(likes "$idle")" -v b="$(likes "$held")" 'BEGIN { exit !(b >= a + 40) }' ||
  fail "six seconds of Space held earned $(likes "$held") likes against $(likes "$idle") without"
grep -q 'click: Canvas/NoAdsPanel/Card/Close' "$work/held/idle-channel.log" || fail "Escape did not close the offer"

# Tab to the first button, Shift+Tab back round to the last, Tab round to the first again.
run tabs $'12 key tab\n12.5 key shift-tab\n13 key tab\n13.5 key enter' >/dev/null
read -r -a focus <<<"$(grep -o 'focus: .*' "$work/tabs/idle-channel.log" | cut -d' ' -f2 | tr '\n' ' ')"
((${#focus[@]} == 3)) || fail "three moves of the focus, not: ${focus[*]}"
[[ "${focus[0]}" == "Canvas/Hud/Gold" ]] || fail "Tab did not start at the gold: ${focus[*]}"
[[ "${focus[1]}" != "${focus[0]}" && "${focus[2]}" == "${focus[0]}" ]] || fail "the focus did not wrap round: ${focus[*]}"
grep -q "click: Canvas/Hud/Gold" "$work/tabs/idle-channel.log" || fail "Enter did not press the focused gold"
echo "ok: scripts drive the keys"
