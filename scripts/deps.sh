#!/usr/bin/env bash
# Installs the Debian packages the build needs, only those that are missing.
#   deps.sh play   what building and playing the game needs (the game and its assets)
#   deps.sh all    that and everything the tests, benchmarks, fuzzers and the browser build
#                  need, with the browser tests' npm driver (the default)
# Runs as root, or through sudo when there is one.
set -euo pipefail

group=${1:-all}

# The game, its pictures (cairo) and its sounds (LAME and mpg123; Festival and sox say the
# spoken lines).
play=(
  build-essential cmake pkg-config
  libsdl2-dev libsdl2-mixer-dev libpng-dev libpixman-1-dev
  libpugixml-dev nlohmann-json3-dev
  libcairo2-dev libmp3lame-dev libmpg123-dev
  festival festvox-us-slt-hts sox
)
# The tests, benchmarks and fuzzers, the recogniser that checks the spoken lines, the
# browser build and its tests, the host-bridge test's JDK and the window tests' X server.
tests=(
  libgtest-dev libgmock-dev libbenchmark-dev
  default-jdk-headless
  clang libclang-rt-14-dev
  pocketsphinx-en-us libpocketsphinx-dev
  emscripten node-acorn libstb-dev chromium nodejs
  xvfb xdotool evilwm libx11-dev xfonts-base x11-utils
  libegl-mesa0 libgl1-mesa-dri
)

case "$group" in
  play) packages=("${play[@]}") ;;
  all) packages=("${play[@]}" "${tests[@]}") ;;
  *) echo "deps: unknown group '$group' (play or all)" >&2; exit 2 ;;
esac

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# Debian's npm only where the installed node brings none.
if [ "$group" = all ]; then command -v npm >/dev/null || missing+=(npm); fi

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  if [ "$(id -u)" -eq 0 ]; then sudo=(); elif command -v sudo >/dev/null; then sudo=(sudo); else
    echo "deps: need root or sudo to install ${missing[*]}" >&2; exit 1
  fi
  export DEBIAN_FRONTEND=noninteractive
  "${sudo[@]}" apt-get update -qq
  "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

[ "$group" = all ] || exit 0

# The browser tests' driver, pinned by the lock file; it drives Debian's chromium, so no
# browser is downloaded.
web_tests=$(cd "$(dirname "$0")/../tests/web" && pwd)
if ! cmp -s "$web_tests/package-lock.json" "$web_tests/node_modules/.installed-lock" 2>/dev/null; then
  (cd "$web_tests" && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --silent &&
   cp package-lock.json node_modules/.installed-lock)
fi
