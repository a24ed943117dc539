#!/usr/bin/env bash
# Content nested far too deep, where the game reads it at start (the analytics' remote
# configuration) and in a scene: the check and the game's start stop with a message naming
# the file, never with a crash.
set -euo pipefail
game="$1"
source_dir="$2"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

deep() { python3 -c "print('[' * 100000 + ']' * 100000)"; }
for file in services/remote_config.json scenes/map_layout.json; do
  rm -rf "$work/content" "$work/save"
  cp -r "$source_dir/content" "$work/content"
  deep > "$work/content/$file"
  set +e
  msg=$("$game" --check-content "$work/content" 2>&1); code=$?
  run=$("$game" --headless --seconds 1 --content "$work/content" --save-dir "$work/save" --quiet 2>&1); run_code=$?
  set -e
  [ $code -eq 1 ] || fail "--check-content on a deep $file ended with $code: $msg"
  [ $run_code -eq 1 ] || fail "the game's start on a deep $file ended with $run_code: $run"
  for m in "$msg" "$run"; do
    grep -q "$work/content/$file:1:129: nested more than 128 lists and objects deep" <<<"$m" ||
      fail "the message does not name $file and the depth: $m"
  done
done
echo "1 passed, 0 failed"
