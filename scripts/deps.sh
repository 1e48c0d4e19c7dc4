#!/usr/bin/env bash
# Installs the Debian packages the build needs, only those that are missing.
# Runs as root, or through sudo when there is one.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libsdl2-mixer-dev libpng-dev libpixman-1-dev
  libpugixml-dev nlohmann-json3-dev
  libcairo2-dev libmp3lame-dev libmpg123-dev
  default-jdk-headless
  clang libclang-rt-14-dev
  xvfb xdotool evilwm libx11-dev
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then sudo=(); elif command -v sudo >/dev/null; then sudo=(sudo); else
  echo "deps: need root or sudo to install ${missing[*]}" >&2; exit 1
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
