#!/usr/bin/env bash
# The phone's processor on this machine: sets up what a 64-bit ARM build needs (scripts/setup.sh
# for the host's tools, scripts/arm64-setup.sh for the cross toolchain, qemu-user and the arm64
# libraries), builds everything for arm64 into build-arm64/ (executables in build-arm64/bin/),
# runs the test suite under the emulator, then the arm64 game headless, with and without its
# Java side. Extra arguments go to ctest (e.g. -R Plist). ARENA_JOBS sets the parallelism
# (every core by default).
#
# --ci builds and runs only the tests labelled arm64 (engine core, physics, property lists,
# configuration, game core: the code where a processor's char signedness, alignment and
# rounding show), which fits CI's time on a small machine; the whole suite is the default.
set -euo pipefail
cd "$(dirname "$0")/.."
targets=()
if [ "${1:-}" = "--ci" ]; then
  shift
  targets=(--target arm64_tests game)
  set -- -L arm64 "$@"
fi
bash scripts/setup.sh
bash scripts/arm64-setup.sh
source scripts/build-env.sh
jobs="${ARENA_JOBS:-$(nproc)}"

cmake --preset arm64 > /dev/null
cmake --build build-arm64 -j "$jobs" "${targets[@]}"
ctest --test-dir build-arm64 --output-on-failure -j "$jobs" "$@"

# The same emulator command CTest runs the tests with.
emulator=()
while IFS= read -r word; do emulator+=("$word"); done < <(
  sed -n 's/^ARENA_EMULATOR_COMMAND:INTERNAL=//p' build-arm64/CMakeCache.txt | tr ';' '\n')
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
for java in --no-java ""; do
  echo "== build-arm64/bin/game --headless --frames 30 ${java}"
  # shellcheck disable=SC2086  # an empty $java is no argument
  env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ARENA_ASSETS="$PWD/assets" \
    "${emulator[@]}" build-arm64/bin/game --headless --frames 30 $java --data-dir "$data/run${java}" 2>&1 \
    | grep -E "Main page shown|Stepped 30 frames"
done
