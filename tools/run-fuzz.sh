#!/usr/bin/env bash
# Runs every fuzz target of the fuzz build (or those named) for SECONDS each,
# FUZZ_JOBS at a time (default: half the cores, at most 4). Each target
# grows its corpus in BUILD/corpus/TARGET from the committed seeds and
# regressions, logs to BUILD/logs/TARGET.log, and leaves what it finds in
# BUILD/crashes/TARGET/. Fails when any target crashes, leaks, times out or
# runs out of memory.
#
#   tools/run-fuzz.sh BUILD SECONDS [TARGET...]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:?usage: tools/run-fuzz.sh BUILD SECONDS [TARGET...]}
seconds=${2:?usage: tools/run-fuzz.sh BUILD SECONDS [TARGET...]}
shift 2

# target, longest input, dictionary: inputs a little above what a real file
# of the kind needs, so each run stays fast.
table=(
  "xml-reader 16384 xml"
  "json-reader 16384 json"
  "element-stream 16384 -"
  "clipboard-payload 4096 -"
  "breakpoint-data 1024 parts"
  "import-json 16384 json"
  "icon-font-catalog 65536 parts"
  "svg-font-lookup 16384 xml"
  "general-page-paste 4096 -"
  "site-structure 8192 xml"
)

wanted=("$@")
if [ ${#wanted[@]} -eq 0 ]; then
  for row in "${table[@]}"; do wanted+=("${row%% *}"); done
fi

cores=$(nproc)
jobs=${FUZZ_JOBS:-$(( cores / 2 < 1 ? 1 : (cores / 2 > 4 ? 4 : cores / 2) ))}

run() {
  local target=$1 maxlen=$2 dict=$3
  local binary="$build/fuzz-$target" corpus="$build/corpus/$target" crashes="$build/crashes/$target/"
  local log="$build/logs/$target.log"
  mkdir -p "$corpus" "$crashes" "$build/logs"
  local options=(-max_total_time="$seconds" -max_len="$maxlen" -rss_limit_mb=2048 -timeout=10
                 -print_final_stats=1 -artifact_prefix="$crashes")
  [ "$dict" != - ] && options+=(-dict="fuzz/dict/$dict.dict")
  local inputs=("$corpus" "fuzz/corpus/$target")
  [ -d "fuzz/regressions/$target" ] && inputs+=("fuzz/regressions/$target")
  if "$binary" "${options[@]}" "${inputs[@]}" > "$log" 2>&1; then
    echo "fuzz $target: $(grep -E '^Done [0-9]+ runs' "$log" | tail -1)"
  else
    echo "fuzz $target: FAILED (log $log, inputs in $crashes)"
    grep -E '^(==[0-9]+==ERROR|SUMMARY|artifact_prefix|Test unit written)' "$log" | head -5 || true
    return 1
  fi
}

# Each failing run leaves its name here: the jobs' statuses are collected
# while others still run.
failures=$(mktemp)
trap 'rm -f "$failures"' EXIT
for target in "${wanted[@]}"; do
  row=""
  for candidate in "${table[@]}"; do [ "${candidate%% *}" = "$target" ] && row=$candidate; done
  [ -n "$row" ] || { echo "run-fuzz: no fuzz target '$target'" >&2; exit 2; }
  [ -x "$build/fuzz-$target" ] || { echo "run-fuzz: $build/fuzz-$target is not built" >&2; exit 2; }
  # shellcheck disable=SC2086
  { run $row || echo "$target" >> "$failures"; } &
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
done
wait
if [ -s "$failures" ]; then
  echo "run-fuzz: failed: $(tr '\n' ' ' < "$failures")" >&2
  exit 1
fi
