#!/usr/bin/env bash
# Adverts as a player meets them in the headless runner: a new player answers the host and
# language questions, skips the story of Paris, answers the privacy question, the first forced interstitial comes two minutes into play on the local
# ad network's card and is closed once its countdown allows; with --ads display-fails the same
# advert fails to show and play goes on; a --ads switch that does not exist is refused.
set -euo pipefail
game="$1"
source_dir="$2"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cat > "$work/script.txt" <<'SCRIPT'
5.0 click Canvas/GenderPanel/Female
5.5 click Canvas/LanguagePanel/Card/Close
5.75 click Canvas/CutscenePanel/Window/Skip
6.0 click Canvas/PrivacyPanel/Card/Accept
# the interstitial comes 120 s after the map started; its close button appears 3 s later
131 click ModalOverlay/Panel/Close
133 click ModalOverlay/Panel/Close
SCRIPT

# The same questions without the advert: the card never comes up when it fails to show.
head -n 4 "$work/script.txt" > "$work/answers.txt"

run() {  # run NAME SCRIPT [--ads SWITCHES]
  local name="$1" script="$2"; shift 2
  "$game" --headless --quiet --seconds 136 --step 0.05 --script "$work/$script" --save-dir "$work/$name" "$@" \
    > "$work/$name.out" || fail "$name: exit status $?"
}

run watched script.txt
log="$work/watched/idle-channel.log"
grep -q "InitializeAds" "$log" || fail "the privacy answer did not start the ad service"
grep -q "Interstitial Closed" "$log" || fail "the interstitial was not shown and closed"
grep -q '"placement":"idle-channel-interstitial"' "$work/watched/analytics-primary.jsonl" ||
  fail "the interstitial was not reported to analytics"
[ "$(sqlite3 "$work/watched/save.db" "SELECT value FROM kv WHERE key = 'isWaitingForPrivacy'")" = "0" ] ||
  fail "the privacy answer was not stored"

run failing answers.txt --ads display-fails,load=0.5
log="$work/failing/idle-channel.log"
grep -q "Interstitial failed to display with error code: DisplayFailed" "$log" || fail "no display failure logged"
if grep -q "Interstitial Closed" "$log"; then fail "an advert that failed to show was closed"; fi

err=$("$game" --headless --seconds 1 --save-dir "$work/bad" --ads loud-fails 2>&1) && fail "an unknown --ads switch was taken"
echo "$err" | grep -q "loud-fails" || fail "the refusal does not name the switch: $err"
echo "1 passed, 0 failed"
