#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
BUILD=${NL_BUILD_DIR:-build}
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNL_BUILD_TESTS=OFF -DNL_BUILD_BENCH=OFF
cmake --build "$BUILD" -j "$(nproc)" --target nitrolane
if [ $# -eq 0 ]; then
  # Until the menus exist the game starts straight into a time trial in the city.
  set -- --mode timetrial --location 0
  if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "run: no display found; running a 60 s time trial headless instead"
    set -- --headless --mode timetrial --location 0 --seconds 60
  fi
fi
exec "$BUILD/nitrolane" "$@"
