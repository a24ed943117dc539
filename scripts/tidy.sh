#!/usr/bin/env bash
# clang-tidy's bug-prone and performance checks (.clang-tidy) over a fast set of our own files:
# the engine's frame, store and content code, which everything else stands on, plus every
# source file the recent commits touched (TIDY_BASE, default the last 10 commits; on a shallow
# history, whatever there is). A whole-tree pass takes too long for every CI run; run
#   scripts/tidy.sh --all
# before a large change lands. Needs a compile database: the debug-asan build writes one.
set -euo pipefail
cd "$(dirname "$0")/.."
db=build/debug-asan
[ -f "$db/compile_commands.json" ] || { echo "tidy: no $db/compile_commands.json (run make build-test first)" >&2; exit 2; }

files=()
if [ "${1:-}" = "--all" ]; then
  mapfile -t files < <(git ls-files 'src/*.cpp' 'app/*.cpp')
else
  mapfile -t files < <(git ls-files 'src/platform/engine/*.cpp' 'src/platform/store/*.cpp' 'src/platform/content/*.cpp')
  base=${TIDY_BASE:-HEAD~10}
  git rev-parse -q --verify "$base^{commit}" >/dev/null || base=$(git rev-list --max-parents=0 HEAD | tail -1)
  mapfile -t -O "${#files[@]}" files < <(git diff --name-only --diff-filter=AM "$base" HEAD -- 'src/*.cpp' 'app/*.cpp')
fi
mapfile -t files < <(printf '%s\n' "${files[@]}" | sort -u | while read -r f; do [ -f "$f" ] && echo "$f"; done)
echo "tidy: ${#files[@]} files"
# GCC's own warning flags mean nothing to clang: ignore the options clang does not know.
log=$(mktemp)
trap 'rm -f "$log"' EXIT
status=0
run-clang-tidy -quiet -p "$db" -j "${JOBS:-$(nproc)}" -extra-arg=-Wno-unknown-warning-option \
  "${files[@]/#/$PWD/}" >"$log" 2>&1 || status=$?
# The counts of suppressed system-header warnings say nothing; the findings stay.
grep -v -e '^[0-9]* warnings\? generated\.$' -e '^Suppressed ' -e '^Use -header-filter' \
  -e '^clang-tidy-14 ' -e '^Enabled checks' -e '^$' "$log" || true
[ $status -eq 0 ] && echo "tidy: no findings"
exit $status
