#!/usr/bin/env bash
# Builds the browser site into BUILD/web: the page, its program (app.*.js, app.*.wasm), the
# game's files in packages (particle files in their JSON form), the service worker, the web
# app manifest and the page's icons (web/tools/site.mjs). Needs the native build (assets,
# converter).
set -euo pipefail
build=${1:-build}
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
stage=$build/web-assets
site=$build/web

# Debian's emscripten runs its optimizer on node with Debian's acorn.
if ! node -e 'require("acorn")' 2>/dev/null; then export NODE_PATH=/usr/share/nodejs; fi

rm -rf "$stage"
mkdir -p "$stage"
# The game's files; the page's own pictures (Web*.png) go beside the page.
find "$build/assets" -maxdepth 1 -type f ! -name '*.plist' ! -name '*.tsv' ! -name 'Web*.png' -exec cp {} "$stage/" \;
cp "$build/assets/picture-sizes.tsv" "$stage/"  # sizes without opening every picture
"$build/web-tools/particles_to_json" "$build/assets" "$stage"

emcmake cmake -S . -B "$build/emscripten" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build/emscripten" --target clinic_web -j "${JOBS:-8}" -- --no-print-directory

node web/tools/site.mjs "$stage" "$build/emscripten/web" "$build/assets" "$site"
echo "site: $site ($(du -sh "$site" | cut -f1))"
