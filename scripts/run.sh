#!/usr/bin/env bash
# Installs what the project needs, builds the game and runs it: in a window when a display is
# there. With no display and no arguments the bot plays the first level headless, prints its
# level line and writes a picture of the win panel, and this says where it is and how to play
# in a window. Extra arguments go to the game, e.g. --headless --frames 600.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
source scripts/build-env.sh
cmake --preset release > /dev/null
cmake --build build -j "$(nproc)" --target game
if [ $# -gt 0 ] || [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec ./build/bin/game "$@"
fi

shot=build/first-level-won.png
log=build/first-level.log
echo "No display: the bot plays level 1 headless, through the same touch events a finger sends."
status=0
./build/bin/game --autoplay 1 --screenshot "$shot" 2> "$log" || status=$?
[ "$status" -eq 0 ] || tail -n 20 "$log" >&2
echo "The game's log: $log"
if [ -s "$shot" ]; then
  echo "Picture of the game's last frame (the level's end panel): $shot"
else
  echo "No picture was written to $shot"
fi
cat <<'EOF'
To play it yourself, in a window with the mouse as the finger: run bash scripts/run.sh on a
desktop with a display (or through ssh -X), or build/bin/game there.
Hold the left button to switch the beam on, drag to aim, release a filled box to throw it.
Other runs: bash scripts/run.sh --help; bash scripts/run.sh --autoplay 8 (the bot plays 8 levels).
EOF
exit "$status"
