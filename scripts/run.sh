#!/usr/bin/env bash
# Installs what the project needs, builds the game and runs it (a window when a display is
# there, headless otherwise). Extra arguments go to the game, e.g. --headless --frames 600.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
source scripts/build-env.sh
cmake --preset release > /dev/null
cmake --build build -j "$(nproc)" --target game
exec ./build/bin/game "$@"
