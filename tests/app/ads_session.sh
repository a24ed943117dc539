#!/usr/bin/env bash
# Adverts as a player meets them in the headless runner: a new player answers the host and
# language questions, skips the story of Paris and then lingers five minutes on the privacy
# question. Nothing reaches the ad network before the answer; the first forced interstitial comes
# two minutes after the answer (not two minutes into play) on the local ad network's card and is
# closed once its countdown allows. With --ads display-fails the same advert fails to show and
# play goes on; a --ads switch that does not exist is refused.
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
300 click Canvas/PrivacyPanel/Card/Accept
# the interstitial comes 120 s after the answer: the gold button is not under its card just
# before, and is just after; the card's close button appears 3 s later
419.5 click Canvas/Hud/Gold
420.5 click Canvas/Hud/Gold
423.5 click ModalOverlay/Panel/Close
SCRIPT
before_line=7 after_line=8

# The same questions without the advert: the card never comes up when it fails to show.
head -n 4 "$work/script.txt" > "$work/answers.txt"

run() {  # run NAME SCRIPT [--ads SWITCHES]
  local name="$1" script="$2"; shift 2
  "$game" --headless --quiet --seconds 430 --step 0.05 --script "$work/$script" --save-dir "$work/$name" "$@" \
    > "$work/$name.out" || fail "$name: exit status $?"
}

run watched script.txt
log="$work/watched/idle-channel.log"
grep -q "InitializeAds" "$log" || fail "the privacy answer did not start the ad service"
answer=$(grep -n "is16Down" "$log" | head -n 1 | cut -d: -f1 || true)
first_ad=$(grep -nE "ads:|InitializeAds|Interstitial|Rewarded" "$log" | head -n 1 | cut -d: -f1 || true)
[ -n "$answer" ] && [ -n "$first_ad" ] && [ "$first_ad" -gt "$answer" ] || fail "the ad network was reached before the privacy answer"
if grep -q "before the ad network was started" "$log"; then fail "an advert was asked for before the privacy answer"; fi
# Nothing covers the gold button just before the two minutes are up; the advert's card does
# just after (it was shown before that click missed).
if grep -q "script line $before_line: the click missed" "$log"; then
  fail "the gold button was covered before two minutes had passed since the answer"
fi
shown=$(grep -n "Interstitial revenue paid" "$log" | head -n 1 | cut -d: -f1 || true)
missed=$(grep -n "script line $after_line: the click missed" "$log" | head -n 1 | cut -d: -f1 || true)
[ -n "$shown" ] && [ -n "$missed" ] && [ "$shown" -lt "$missed" ] || fail "no interstitial two minutes after the answer"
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
grep -q "loud-fails" <<<"$err" || fail "the refusal does not name the switch: $err"
echo "1 passed, 0 failed"
