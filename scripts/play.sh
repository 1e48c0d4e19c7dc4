#!/usr/bin/env bash
# Starts the game in a window; without a display the program says so and runs its autoplay
# demo, writing screenshots to the folder it names.
set -euo pipefail
build=${1:-build}
shift || true
# Without a Wayland session SDL's Wayland driver has nothing to find, and only prints a
# stray error about XDG_RUNTIME_DIR on the way: try the others.
if [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${SDL_VIDEODRIVER:-}" ]; then
  export SDL_VIDEODRIVER=x11,kmsdrm
fi
exec "$build/runner/clinic" --screenshots "$build/demo" "$@"
