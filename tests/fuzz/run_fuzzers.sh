#!/usr/bin/env bash
# Runs every libFuzzer executable of a fuzz build for a bounded time and fails if any of
# them finds a crash, a leak, a timeout or an out-of-memory input.
#
#   tests/fuzz/run_fuzzers.sh [SECONDS] [BUILD_DIR]
#
# SECONDS: time per fuzzer (default 20). BUILD_DIR: the fuzz build (default build-fuzz in the
# source tree, as `cmake --preset fuzz` makes it); its executables are bin/*_fuzzer.
# Each fuzzer NAME_fuzzer starts from a copy of its seed corpus
# tests/fuzz/<area>/corpus/NAME/ (when there is one) in a temporary folder, so the
# committed seeds never change, and uses tests/fuzz/<area>/NAME.dict when it exists.
# Inputs that fail are kept in the temporary folder, whose path is printed.
set -uo pipefail

seconds="${1:-20}"
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="${2:-$root/build-fuzz}"

if ! [[ "$seconds" =~ ^[0-9]+$ ]] || [ "$seconds" -eq 0 ]; then
  echo "run_fuzzers: SECONDS must be a positive whole number, not '$seconds'" >&2
  exit 2
fi
shopt -s nullglob
fuzzers=("$build"/bin/*_fuzzer)
if [ ${#fuzzers[@]} -eq 0 ]; then
  echo "run_fuzzers: no *_fuzzer executables in $build/bin (configure with: cmake --preset fuzz)" >&2
  exit 2
fi

work="$(mktemp -d -t fuzz-run.XXXXXX)"
failed=()
for fuzzer in "${fuzzers[@]}"; do
  name="$(basename "$fuzzer")"
  stem="${name%_fuzzer}"
  corpus="$work/$stem/corpus"
  artifacts="$work/$stem/artifacts"
  mkdir -p "$corpus" "$artifacts"
  seeds=("$root"/tests/fuzz/*/corpus/"$stem")
  for dir in "${seeds[@]}"; do cp -R "$dir"/. "$corpus"/; done
  options=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -malloc_limit_mb=2048
           -print_final_stats=1 -artifact_prefix="$artifacts/")
  dicts=("$root"/tests/fuzz/*/"$stem".dict)
  if [ ${#dicts[@]} -gt 0 ]; then options+=(-dict="${dicts[0]}"); fi

  echo "== $name: ${seconds}s, $(ls "$corpus" | wc -l) seed files"
  "$fuzzer" "${options[@]}" "$corpus" > "$work/$stem/log" 2>&1
  status=$?
  grep -E "^stat::(number_of_executed_units|peak_rss_mb|new_units_added)" "$work/$stem/log" | sed 's/^/   /'
  found=("$artifacts"/*)
  if [ $status -ne 0 ] || [ ${#found[@]} -gt 0 ]; then
    echo "   FAILED (exit $status): $(grep -m1 -E 'ERROR|SUMMARY|invariant|Timeout|out-of-memory' "$work/$stem/log")"
    for artifact in "${found[@]}"; do echo "   input: $artifact"; done
    echo "   log: $work/$stem/log"
    failed+=("$name")
  else
    echo "   ok"
  fi
done

if [ ${#failed[@]} -gt 0 ]; then
  echo "run_fuzzers: ${#failed[@]} of ${#fuzzers[@]} fuzzers failed: ${failed[*]} (kept in $work)" >&2
  exit 1
fi
rm -rf "$work"
echo "run_fuzzers: all ${#fuzzers[@]} fuzzers ran clean"
