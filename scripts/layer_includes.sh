#!/usr/bin/env bash
# The layers as the includes show them: engine/core includes nothing of the renderer or of a
# backend, SDL's headers are included only in engine/sdl and emscripten's only in engine/web
# (tests aside: they may look at a backend from outside; so is bench/minimal_window, the bare
# SDL program the window's start is measured against). Lists every include that breaks a rule. usage: scripts/layer_includes.sh   exit 0: none; 1: some, listed
set -euo pipefail
cd "$(dirname "$0")/.."
sources=(engine game runner web art soak bench)
found=0
report() {  # report RULE LINES
    [ -z "$2" ] && return
    echo "$1:"; echo "$2" | sed 's/^/  /'; found=1
}
report "engine/core includes the renderer or a backend" \
    "$(grep -rnE '#include "engine/(render|sdl|web)/' engine/core || true)"
report "SDL headers outside engine/sdl" \
    "$(grep -rnE '#include [<"]SDL' "${sources[@]}" --include='*.cpp' --include='*.hpp' | grep -vE '^(engine/sdl|bench/minimal_window)/' || true)"
report "emscripten headers outside engine/web" \
    "$(grep -rnE '#include [<"]emscripten' "${sources[@]}" --include='*.cpp' --include='*.hpp' | grep -v '^engine/web/' || true)"
[ $found -eq 0 ] && echo "every include keeps to its layer"
exit $found
