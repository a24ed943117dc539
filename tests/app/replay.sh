#!/usr/bin/env bash
# Recording a headless run and replaying it: the replay ends as the run did, two replays on the
# same starting save print the same hash, a changed recording another, and a broken recording
# is an error that names its line. Frame-numbered commands work in an ordinary script too.
set -euo pipefail
game="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# A save that has been played, so the recorded run reads the device clock too.
"$game" --headless --seconds 20 --save-dir "$work/start" --quiet >/dev/null
cp -r "$work/start" "$work/recorded"
cat > "$work/script.txt" <<'SCRIPT'
2.0 down 540 1300
4.5 up
5.0 pause
7.0 resume
7.5 down 760 960
7.6 up
SCRIPT
recorded=$("$game" --headless --seconds 18 --script "$work/script.txt" --save-dir "$work/recorded" --quiet \
  --record "$work/run.rec" | grep -v '^Log')
grep -qE '^@[0-9]+ wait ' "$work/run.rec" || fail "the pause's waits were not recorded"
grep -qE '^@[0-9]+ now [0-9]+$' "$work/run.rec" || fail "the device clock's answers were not recorded"

# replay FILE: the hash of a replay of FILE on a fresh copy of the starting save.
replay() {
  rm -rf "$work/replay"
  cp -r "$work/start" "$work/replay"
  "$game" --replay "$1" --save-dir "$work/replay" --quiet
}
out=$(replay "$work/run.rec")
[ "$(echo "$out" | grep -v -e '^Log' -e '^Hash')" = "$recorded" ] ||
  fail "the replay did not end as the recorded run: $out // $recorded"
first=$(echo "$out" | sed -n 's/^Hash //p')
[[ "$first" =~ ^[0-9a-f]{16}$ ]] || fail "no hash line: $out"
second=$(replay "$work/run.rec" | sed -n 's/^Hash //p')
[ "$first" = "$second" ] || fail "two replays of one recording differ: $first, $second"

# Each change reaches the end state: the press that chooses the host left out, the device
# clock's answers moved, longer steps for the last frames.
changes=(
  '/ down 760 960$/d'
  's/ now \([0-9]*\)$/ now 1\1/'
  's/^\(@[6-9][0-9][0-9] step\) .*/\1 0.05/'
)
for change in "${changes[@]}"; do
  sed "$change" "$work/run.rec" > "$work/changed.rec"
  ! cmp -s "$work/run.rec" "$work/changed.rec" || fail "the change $change did not apply"
  # (Longer steps make the game ask the clock more often than it did: the replay says so, and
  # still prints where it ended.)
  other=$(replay "$work/changed.rec" 2>/dev/null | sed -n 's/^Hash //p') || true
  [[ -n "$other" && "$other" != "$first" ]] || fail "the change $change gave the same hash ($other)"
done

# Broken recordings: line, and what is wrong.
header=$'seed 5\nweb-clock off\n'
cases=(
  "@0 step 0.1|@1 jump 3 4|:4: unknown command \"jump\""
  "@0 step 0.1|@3 down 1 2|:4: frame @3 has no step for frame @1 before it"
  "@0 step 0.1|@1 step 0.1|@0 pause|:5: frame @0 comes after @2"
  "@0 step -1|:3: \"step\" needs seconds"
  "@0 down 1|:3: expected the point as two numbers"
  "@0 text \"open|:3: \"text\": a quoted text is not closed"
  "2.5 down 1 2|:3: a recording's commands carry a frame number"
  "@x step 1|:3: a frame number is @ and a whole number"
  "@0 step 0.1|@1 click Canvas/Hud|:4: a recording holds the pointer's own moves"
  "@0 step 0.1|seed 3|:4: \"seed\" belongs before the first frame"
)
for entry in "${cases[@]}"; do
  expected="${entry##*|}"
  body="${entry%|*}"
  printf '%s%s\n' "$header" "${body//|/$'\n'}" > "$work/bad.rec"
  if err=$(replay "$work/bad.rec" 2>&1); then fail "a broken recording replayed: $body"; fi
  [[ "$err" == *"bad.rec$expected"* ]] || fail "for \"$body\" expected \"$expected\", got: $err"
done
printf '@0 step 0.1\n' > "$work/noseed.rec"
err=$(replay "$work/noseed.rec" 2>&1) && fail "a file without a seed replayed"
[[ "$err" == *"not a recording"* ]] || fail "a file without a seed: $err"

# A replay that asks the device clock more often than the session did has left its path.
grep -v ' now ' "$work/run.rec" > "$work/short.rec"
err=$(replay "$work/short.rec" 2>&1) && fail "a replay off its recorded path succeeded"
[[ "$err" == *"short.rec: the replay left the recorded session: line "*" answers the device zone, but the game asked for the clock"* ]] ||
  fail "off the path: $err"

# Frame-numbered commands in an ordinary script, beside timed ones, give the same run.
printf '@120 down 540 1300\n@270 up\n' > "$work/frames.txt"
printf '2.0 down 540 1300\n4.5 up\n' > "$work/timed.txt"
cp -r "$work/start" "$work/f" && cp -r "$work/start" "$work/t"
a=$("$game" --headless --seconds 8 --script "$work/frames.txt" --save-dir "$work/f" --quiet | grep -v '^Log')
b=$("$game" --headless --seconds 8 --script "$work/timed.txt" --save-dir "$work/t" --quiet | grep -v '^Log')
[ "$a" = "$b" ] || fail "frame-numbered and timed scripts differ: $a // $b"
echo "replay: OK"
