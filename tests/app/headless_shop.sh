#!/usr/bin/env bash
# The shop headless, as a script plays it: the store answers by itself, so a pressed gold pack
# and dollar pack are paid at once and confirmed in the store's ledger; with --store cancel or
# no-answer the same presses pay nothing; an unknown switch is refused before anything starts.
set -euo pipefail
game="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

# A returning VIP player (host chosen, privacy answered, past the tutorial and the story of
# Paris) whose start offers nothing.
"$game" --headless --seconds 0.1 --save-dir "$work/seed" --quiet >/dev/null
for row in "'Gender',2,1" "'isWaitingForPrivacy',1,0" "'VIP',2,1" "'hasVip',1,1" "'Tutorial',1,1" \
  "'TutorialOverlay',1,1" "'1Active',1,1" "'1Active2CutScene',1,1" "'2Active',1,1"; do
  sqlite3 "$work/seed/save.db" "INSERT OR REPLACE INTO kv(key,kind,value) VALUES($row)"
done
cat > "$work/script.txt" <<'SCRIPT'
5.0 click Canvas/Hud/ShopButton
5.5 click Canvas/ShopPanel/Card/Gold100
6.0 click Canvas/ShopPanel/Card/Dollars1M
SCRIPT

run() {  # run NAME [OPTIONS...]: plays the script on a copy of the seed save
  local name=$1
  shift
  cp -r "$work/seed" "$work/$name"
  "$game" --headless --seconds 7 --script "$work/script.txt" --save-dir "$work/$name" --quiet "$@"
}
ledger() { sqlite3 "$work/$1/store.db" "SELECT product || ' ' || state FROM transactions ORDER BY number" | tr '\n' ';'; }

out=$(run bought)
grep -qx "Gold 110" <<<"$out" || fail "the gold pack did not pay 100: $out"
grep -qx "Dollar 1000000" <<<"$out" || fail "the dollar pack did not pay a million: $out"
[[ "$(ledger bought)" == "com.idlechannel.gold100 confirmed;com.idlechannel.dollars1m confirmed;" ]] ||
  fail "the ledger holds $(ledger bought)"
grep -q "Purchase Successful" "$work/bought/idle-channel.log" || fail "no notice of the purchase"

for switch in cancel no-answer; do
  out=$(run "$switch" --store "$switch")
  grep -qx "Gold 10" <<<"$out" || fail "--store $switch: the gold changed: $out"
  grep -qx "Dollar 0" <<<"$out" || fail "--store $switch: the dollars changed: $out"
  [[ -z "$(ledger "$switch")" ]] || fail "--store $switch: the ledger holds $(ledger "$switch")"
done
grep -q "Purchase Failed try again later" "$work/cancel/idle-channel.log" || fail "no notice of the cancelled purchase"
if grep -q "Purchase Failed" "$work/no-answer/idle-channel.log"; then fail "an unanswered purchase was reported"; fi

if "$game" --headless --store refund --save-dir "$work/bad" --quiet 2>"$work/err.txt"; then fail "--store refund was accepted"; fi
grep -q '"refund"' "$work/err.txt" || fail "the error does not name the switch: $(cat "$work/err.txt")"
[[ ! -e "$work/bad" ]] || fail "a refused start touched the save folder"
echo "headless shop: OK"
