#!/usr/bin/env bash
# Installs what is missing, builds the game and the match server and starts the game. Extra
# arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
BUILD=${NL_BUILD_DIR:-build}
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNL_BUILD_TESTS=OFF -DNL_BUILD_BENCH=OFF
cmake --build "$BUILD" -j "$(nproc)" --target nitrolane nitrolane-match-server
if [ $# -eq 0 ] && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  # The game opens its main menu in a window; without a display a time trial runs headless
  # to its results instead.
  echo "run: no display found; running a time trial headless instead (at most 60 s)"
  set -- --headless --mode timetrial --location 0 --seconds 60
fi
exec "$BUILD/nitrolane" "$@"
