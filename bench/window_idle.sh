#!/usr/bin/env bash
# CPU of the window resting in the main menu, as a share of one core, measured from
# /proc/PID/stat over a window of seconds once the menu has settled, under a private Xvfb.
# Runs the program under test and a reference program in turn (interleaved), for SDL's
# software renderer, for OpenGL and for the renderer the window picks itself ("chosen": no
# SDL_RENDER_DRIVER), and prints the median of each and their ratio.
#
#   bench/window_idle.sh [--runs N] [--seconds S] [--screen WxH] [--drivers "chosen software opengl"]
#                        CLINIC REFERENCE [REFERENCE_ASSETS]
#
# CLINIC and REFERENCE are clinic programs (REFERENCE_ASSETS: the reference's asset folder,
# passed as --assets). Needs Xvfb (scripts/deps.sh installs it).
set -euo pipefail

runs=5 seconds=8 screen=1366x768 settle=9 drivers="chosen software opengl"
while [[ $# -gt 0 && $1 == --* ]]; do
  case $1 in
    --runs) runs=$2; shift 2 ;;
    --seconds) seconds=$2; shift 2 ;;
    --screen) screen=$2; shift 2 ;;
    --drivers) drivers=$2; shift 2 ;;
    *) echo "unknown option $1" >&2; exit 2 ;;
  esac
done
[[ $# -ge 2 ]] || { sed -n '2,13p' "$0"; exit 2; }
clinic=$1 reference=$2 reference_assets=${3:-}

source "$(dirname "$0")/private_display.sh"
ticks=$(getconf CLK_TCK)

# Percent of one core the program used over `seconds`, after `settle` seconds of start-up.
measure() {
  local driver=$1; shift
  if [[ $driver == chosen ]]; then
    env -u SDL_RENDER_DRIVER "$@" >/dev/null 2>&1 &
  else
    SDL_RENDER_DRIVER=$driver "$@" >/dev/null 2>&1 &
  fi
  local pid=$!
  sleep "$settle"
  local t0 t1
  t0=$(awk '{print $14 + $15}' "/proc/$pid/stat")
  sleep "$seconds"
  t1=$(awk '{print $14 + $15}' "/proc/$pid/stat")
  kill "$pid"; wait "$pid" 2>/dev/null || true
  awk -v a="$t0" -v b="$t1" -v t="$ticks" -v s="$seconds" 'BEGIN {printf "%.2f\n", (b - a) * 100 / t / s}' 
}

median() { sort -n | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }

ref_cmd=("$reference")
[[ -n $reference_assets ]] && ref_cmd+=(--assets "$reference_assets")
printf '%-10s %10s %12s %8s\n' driver "clinic %" "reference %" ratio
for driver in $drivers; do
  new=() ref=()
  for ((i = 0; i < runs; i++)); do
    new+=("$(measure "$driver" "$clinic")")
    ref+=("$(measure "$driver" "${ref_cmd[@]}")")
  done
  n=$(printf '%s\n' "${new[@]}" | median)
  r=$(printf '%s\n' "${ref[@]}" | median)
  printf '%-10s %10s %12s %8s   (runs: %s | %s)\n' "$driver" "$n" "$r" \
    "$(awk -v n="$n" -v r="$r" 'BEGIN {printf "%.3f", n / r}')" "${new[*]}" "${ref[*]}"
done
