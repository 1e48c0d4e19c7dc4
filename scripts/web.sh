#!/usr/bin/env bash
# Builds the browser site into BUILD/web: index.html, app.js, app.wasm and app.data (the
# assets, particle files in their JSON form). Needs the native build (assets, converter).
set -euo pipefail
build=${1:-build}
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
stage=$build/web-assets
site=$build/web

# Debian's emscripten runs its optimizer on node with Debian's acorn.
if ! node -e 'require("acorn")' 2>/dev/null; then export NODE_PATH=/usr/share/nodejs; fi

rm -rf "$stage.new"
mkdir -p "$stage.new"
find "$build/assets" -maxdepth 1 -type f ! -name '*.plist' ! -name '*.tsv' -exec cp {} "$stage.new/" \;
cp "$build/assets/picture-sizes.tsv" "$stage.new/"  # sizes without opening every picture
"$build/web-tools/particles_to_json" "$build/assets" "$stage.new"
if [ -d "$stage" ] && diff -rq "$stage" "$stage.new" >/dev/null; then
  rm -rf "$stage.new"
else
  rm -rf "$stage" && mv "$stage.new" "$stage" && touch "$stage.stamp"
fi
[ -f "$stage.stamp" ] || touch "$stage.stamp"

emcmake cmake -S . -B "$build/emscripten" -DCMAKE_BUILD_TYPE=Release \
  -DCLINIC_WEB_ASSETS="$root/$stage" >/dev/null
cmake --build "$build/emscripten" --target clinic_web -j "${JOBS:-8}" -- --no-print-directory

mkdir -p "$site"
cp web/index.html "$build/emscripten/web/app.js" "$build/emscripten/web/app.wasm" \
   "$build/emscripten/web/app.data" "$site/"
echo "site: $site ($(du -sh "$site" | cut -f1))"
