#!/usr/bin/env bash
# How long the window takes to show its first frame, against the least SDL program that shows
# one (build/bench/minimal_window): each program is started, puts up its first frame and leaves
# (the game through a replay of one frame), timed whole as wall milliseconds, under a private
# Xvfb. Runs interleaved; prints the median of each and its ratio to the minimal program's,
# for the renderer the window picks itself ("chosen") and for SDL's software renderer asked
# by name.
#
#   bench/window_start.sh [--runs N] [--screen WxH] CLINIC [MINIMAL] [OTHER_CLINIC]
#
# MINIMAL defaults to minimal_window beside this build's clinic; OTHER_CLINIC, when given, is
# timed the same way (an older build, side by side).
set -euo pipefail

runs=15 screen=1366x768
while [[ $# -gt 0 && $1 == --* ]]; do
  case $1 in
    --runs) runs=$2; shift 2 ;;
    --screen) screen=$2; shift 2 ;;
    *) echo "unknown option $1" >&2; exit 2 ;;
  esac
done
[[ $# -ge 1 ]] || { sed -n '2,12p' "$0"; exit 2; }
clinic=$1
minimal=${2:-$(dirname "$clinic")/../bench/minimal_window}
other=${3:-}

source "$(dirname "$0")/private_display.sh"
echo "frames 1" >"$work/one-frame.script"

# Wall milliseconds of one run of the command.
timed() {
  local t0 t1
  t0=$(date +%s%N)
  "$@" >/dev/null 2>&1 || { echo "failed: $*" >&2; exit 1; }
  t1=$(date +%s%N)
  echo $(((t1 - t0) / 1000000))
}

median() { sort -n | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }

declare -A cases=(
  [minimal]="$minimal"
  [chosen]="env -u SDL_RENDER_DRIVER $clinic --replay $work/one-frame.script"
  [software]="env SDL_RENDER_DRIVER=software $clinic --replay $work/one-frame.script"
)
order=(minimal chosen software)
if [[ -n $other ]]; then
  cases[other-chosen]="env -u SDL_RENDER_DRIVER $other --replay $work/one-frame.script"
  cases[other-software]="env SDL_RENDER_DRIVER=software $other --replay $work/one-frame.script"
  order+=(other-chosen other-software)
fi
declare -A times
for name in "${order[@]}"; do timed ${cases[$name]} >/dev/null; done  # warm the file cache
for ((i = 0; i < runs; i++)); do
  for name in "${order[@]}"; do times[$name]+="$(timed ${cases[$name]}) "; done
done
base=$(printf '%s\n' ${times[minimal]} | median)
printf '%-16s %10s %14s\n' program "median ms" "x minimal"
for name in "${order[@]}"; do
  m=$(printf '%s\n' ${times[$name]} | median)
  printf '%-16s %10s %14s   (runs: %s)\n' "$name" "$m" "$(awk -v m="$m" -v b="$base" 'BEGIN {printf "%.3f", m / b}')" "${times[$name]}"
done
