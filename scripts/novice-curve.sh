#!/usr/bin/env bash
# The difficulty curve as a first-time player meets it: the novice bot plays from a new player
# record over many seeds, each seed a run of up to PLAYS level plays (a lost level is played
# again, as a person would), and the table gives, per level, how often a play of it was won.
#
#   bash scripts/novice-curve.sh [SEEDS [PLAYS [SKILL]]]    (defaults: 20 seeds, 16 plays, novice)
#
# It uses the game already built in build/ (bash scripts/run.sh or the build commands build it)
# and runs four seeds at a time (NOVICE_CURVE_JOBS=N runs N).
set -euo pipefail
cd "$(dirname "$0")/.."
seeds=${1:-20}
plays=${2:-16}
skill=${3:-novice}
jobs=${NOVICE_CURVE_JOBS:-4}
game=./build/bin/game
[ -x "$game" ] || { echo "novice-curve: $game is not built" >&2; exit 1; }
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
seq 1 "$seeds" | xargs -P "$jobs" -I{} sh -c \
  "\"$game\" --autoplay $plays --seed {} --skill $skill > \"$out/{}.txt\" 2>/dev/null || true"
echo "$skill bot, $seeds seeds, up to $plays level plays each"
cat "$out"/*.txt | awk '
  /^level [0-9]+ \(map [A-Za-z]+\): (won|lost),/ {
    level = $2; map[level] = substr($4, 1, length($4) - 2); plays[level]++
    if ($5 == "won,") { won[level]++; seconds[level] += $6 }
    if (level > last) last = level
  }
  END {
    printf "%-6s %-8s %6s %5s %6s %10s\n", "level", "map", "plays", "won", "rate", "won in (s)"
    for (l = 1; l <= last; l++) {
      if (!plays[l]) continue
      printf "%-6d %-8s %6d %5d %5.0f%% %10s\n", l, map[l], plays[l], won[l], 100 * won[l] / plays[l],
             won[l] ? sprintf("%.1f", seconds[l] / won[l]) : "-"
    }
  }'
