#!/usr/bin/env bash
# Starts the game in a window; without a display the program says so and runs its autoplay
# demo, writing screenshots to the folder it names.
set -euo pipefail
build=${1:-build}
shift || true
exec "$build/runner/clinic" --screenshots "$build/demo" "$@"
