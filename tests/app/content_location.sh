#!/usr/bin/env bash
# Where the game looks for its content when no --content is given: $IDLE_CHANNEL_CONTENT first,
# then the installed layout beside the program (<prefix>/games/idle-channel reads
# <prefix>/share/games/idle-channel/content), then the source tree a build was made from, through
# the link the build puts beside the program (no builder's path is compiled in). A copy of the
# program with neither names the installed place. The installed copy is really the one played:
# a copy whose start gold differs shows its own.
set -euo pipefail
game="$1"
source_dir="$2"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

prefix="$work/prefix"
mkdir -p "$prefix/games" "$prefix/share/games/idle-channel" "$work/bare/games"
cp "$game" "$prefix/games/idle-channel"
cp "$game" "$work/bare/games/idle-channel"
cp -r "$source_dir/content" "$prefix/share/games/idle-channel/content"
installed="$prefix/share/games/idle-channel/content"
# The installed copy starts a new player with 77 gold instead of the shipped purse.
python3 - "$installed/scenes/map_layout.json" <<'PY'
import json, sys
path = sys.argv[1]
layout = json.load(open(path))
def walk(node):
    if isinstance(node, dict):
        if node.get("type") == "CurrencyManager":
            for currency in node["currencyData"].values():
                if isinstance(currency, dict) and currency.get("currencyType") == "Gold":
                    currency["amount"] = 77
        for value in node.values():
            walk(value)
    elif isinstance(node, list):
        for value in node:
            walk(value)
walk(layout)
json.dump(layout, open(path, "w"), indent=1)
PY

default_content() { env "$@" "${program}" --help | sed -n 's/^ *--content TEXT=\([^ ]*\).*/\1/p'; }

# program | environment | the default it must show
while IFS='|' read -r program environment expected; do
  program=$(eval echo "$program")
  expected=$(eval echo "$expected")
  environment=$(eval echo "$environment")
  shown=$(default_content -u IDLE_CHANNEL_CONTENT $environment)
  [ "$shown" = "$expected" ] || fail "$program with '$environment': default content $shown, expected $expected"
done <<'CASES'
$prefix/games/idle-channel||$installed
$prefix/games/idle-channel|IDLE_CHANNEL_CONTENT=$work/elsewhere|$work/elsewhere
$work/bare/games/idle-channel||$work/bare/share/games/idle-channel/content
$game||$source_dir/content
CASES

out=$(env -u IDLE_CHANNEL_CONTENT "$prefix/games/idle-channel" --headless --seconds 6 --quiet --save-dir "$work/save")
grep -q "^Gold 77$" <<<"$out" || fail "the installed copy's content was not played: $out"
echo "1 passed, 0 failed"
