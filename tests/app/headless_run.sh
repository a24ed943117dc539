#!/usr/bin/env bash
# The headless runner as a user runs it: boot, the stored map, balances on exit; a second run
# starts from what the first stored; bad input gets a clear error and loses nothing.
set -euo pipefail
game="$1"
source_dir="$2"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# 1. Ten seconds from a fresh save: map 1 loads, four balances and the log path are printed.
out=$("$game" --headless --seconds 10 --save-dir "$work/save" --quiet)
echo "$out"
for name in Like Dollar Subscriber Gold; do
  echo "$out" | grep -Eq "^$name -?[0-9.eE+]+$" || fail "no $name balance line"
done
grep -q "^Log $work/save/idle-channel.log$" <<<"$out" || fail "no log path"
grep -q "Load10GoldKey" "$work/save/idle-channel.log" || fail "map 1 did not load the balances"

# 2. The second run starts from what the first stored.
sqlite3 "$work/save/save.db" "UPDATE kv SET value = 1234.5 WHERE key = 'DollarKey'"
out=$("$game" --headless --seconds 10 --save-dir "$work/save" --quiet)
grep -q "^Dollar 1234.5$" <<<"$out" || fail "the second run did not start from the stored dollars: $out"

# 3. The same script on the same save gives the same output.
cp -r "$work/save" "$work/copy"
cat > "$work/script.txt" <<'SCRIPT'
# hold on the room, then let go
5.0 down 540 1300
7.5 up
8.0 pause
9.0 resume
SCRIPT
a=$("$game" --headless --seconds 12 --script "$work/script.txt" --save-dir "$work/save" --quiet | grep -v '^Log')
b=$("$game" --headless --seconds 12 --script "$work/script.txt" --save-dir "$work/copy" --quiet | grep -v '^Log')
[ "$a" = "$b" ] || fail "two runs of one script differ"

# 4. A corrupt save is moved aside and the game starts fresh.
mkdir -p "$work/bad"
head -c 4096 /dev/urandom > "$work/bad/save.db"
cp "$work/bad/save.db" "$work/original.db"
out=$("$game" --headless --seconds 6 --save-dir "$work/bad" --quiet)
grep -q "^Gold 10$" <<<"$out" || fail "a fresh save did not start: $out"
moved=$(ls "$work/bad" | grep -E '^save\.db\.corrupt-' | head -n1)
[ -n "$moved" ] || fail "the corrupt save was not moved aside"
cmp -s "$work/bad/$moved" "$work/original.db" || fail "the moved-aside save changed"
grep -q "$moved" "$work/bad/idle-channel.log" || fail "the log does not name the moved file"

# 5. Broken content stops the game and the check, naming file, object and field.
cp -r "$source_dir/content" "$work/content"
sed -i 's/"progressAnimationMultiplier": 0.25/"progressAnimationMultiplier": "fast"/' "$work/content/scenes/boot.json"
set +e
msg=$("$game" --check-content "$work/content" 2>&1); code=$?
run=$("$game" --headless --seconds 1 --content "$work/content" --save-dir "$work/save" --quiet 2>&1); run_code=$?
set -e
[ $code -ne 0 ] || fail "--check-content accepted a wrong field type"
[ $run_code -ne 0 ] || fail "the game ran on broken content"
for m in "$msg" "$run"; do
  grep -q 'boot.json: Boot: SceneController.progressAnimationMultiplier: expected a number' <<<"$m" ||
    fail "the message does not name file, object and field: $m"
done
"$game" --check-content "$source_dir/content" >/dev/null || fail "the shipped content does not pass its check"

# 6. Impossible command-line values are refused with a message.
# Not-a-number passes every comparison, so each numeric option refuses it by name.
bad_values=("--seconds -3" "--seconds nan" "--seconds inf" "--step 0" "--step 5" "--step nan" "--step -nan"
            "--step inf" "--script $work/missing.txt")
if "$game" --help | grep -- '--after' >/dev/null; then
  bad_values+=("--after nan" "--after inf" "--after -1" "--window-size nanxnan")
fi
for args in "${bad_values[@]}"; do
  set +e
  err=$(timeout 60 "$game" --headless $args --save-dir "$work/save" 2>&1); code=$?
  set -e
  [ $code -ne 124 ] || fail "ran on and on with $args"
  [ $code -ne 0 ] || fail "accepted $args"
  [ -n "$err" ] || fail "no message for $args"
  grep -q -- "${args%% *}" <<<"$err" || fail "the message for $args does not name the option: $err"
done
printf '1.0 jump\n' > "$work/badscript.txt"
set +e
err=$("$game" --headless --script "$work/badscript.txt" --save-dir "$work/save" --quiet 2>&1); code=$?
set -e
[ $code -ne 0 ] || fail "accepted a bad script"
grep -q 'badscript.txt:1: unknown command "jump"' <<<"$err" || fail "bad script message: $err"

# 7. Ctrl+C or SIGTERM stops a long run cleanly: exit 0, balances printed, the save readable.
for sig in INT TERM; do
  rm -rf "$work/sig"
  set -m  # background jobs of a script ignore SIGINT unless job control is on
  "$game" --headless --seconds 100000 --step 0.5 --save-dir "$work/sig" --quiet > "$work/sig.out" 2>&1 &
  pid=$!
  set +m
  # A sanitizer build on a busy machine can take many seconds to load the first map: wait for it
  # (a signal before the loop runs is not what this checks).
  until grep -q 'Load10GoldKey' "$work/sig/idle-channel.log" 2>/dev/null; do
    kill -0 "$pid" 2>/dev/null || fail "the long run ended before its map loaded"
    sleep 0.1
  done
  kill -s "$sig" "$pid"
  set +e
  wait "$pid"; code=$?
  set -e
  [ $code -eq 0 ] || { cat "$work/sig.out"; fail "SIG$sig: exit status $code"; }
  grep -q '^Gold ' "$work/sig.out" || fail "SIG$sig: no balances printed"
  grep -q "stopped by signal" "$work/sig/idle-channel.log" || fail "SIG$sig: not stopped through the loop"
  [ "$(sqlite3 "$work/sig/save.db" 'PRAGMA quick_check')" = ok ] || fail "SIG$sig: save not intact"
done

"$game" --version | grep -q '^idle-channel ' || fail "--version"
"$game" --help | grep -- '--headless' >/dev/null || fail "--help"
echo "1 passed, 0 failed"
