#!/usr/bin/env bash
# Runs each fuzz target of build/fuzz for FUZZ_SECONDS (default 60) on a fresh copy of its
# seeds in a temporary folder: the content reader on every JSON file the game ships, the
# script parser on fuzz/seeds/script, the save file reader on fuzz/seeds/save_file. A crash
# leaves its input in build/fuzz/crashes/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${FUZZ_SECONDS:-60}"
build=build/fuzz
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$build/crashes" "$work/content" "$work/script" "$work/save_file"
find content -name '*.json' | while read -r f; do cp "$f" "$work/content/$(echo "$f" | tr / _)"; done
cp fuzz/seeds/script/* "$work/script/"
cp fuzz/seeds/save_file/* "$work/save_file/"
# The targets run side by side (each libFuzzer run is one process on one core), so CI's wall
# time is about FUZZ_SECONDS, not three times it.
fuzz_one() {
  local target=$1 dict=()
  [ "$target" = content ] && dict=(-dict=fuzz/json.dict)
  "$build/fuzz/fuzz_$target" "${dict[@]}" -max_total_time="$seconds" -timeout=30 -rss_limit_mb=4096 -print_final_stats=1 \
    -artifact_prefix="$build/crashes/$target-" "$work/$target" 2>"$work/$target.log"
}
targets=(content script save_file)
pids=()
for target in "${targets[@]}"; do
  echo "fuzz_$target: $seconds s"
  fuzz_one "$target" &
  pids+=($!)
done
status=0
for i in "${!targets[@]}"; do
  target=${targets[$i]}
  if wait "${pids[$i]}"; then
    echo "fuzz_$target:"
    grep -E '^stat::number_of_executed_units|^Done' "$work/$target.log" || true
  else
    tail -n 60 "$work/$target.log" >&2
    echo "fuzz_$target found a fault; its input is in $build/crashes/" >&2
    status=1
  fi
done
exit $status
