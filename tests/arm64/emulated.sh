#!/usr/bin/env bash
# emulated.sh PROGRAM [ARGS...]: runs a 64-bit ARM program through $CLINIC_EMULATOR; exit
# status 77 (CTest's skip) when the arm64 build has not made it.
set -euo pipefail
program=$1
shift
if [ ! -x "$program" ]; then
  echo "skipped: no arm64 build at $program (make arm64 builds it)"
  exit 77
fi
read -r -a emulator <<< "${CLINIC_EMULATOR:?the emulator command}"
exec "${emulator[@]}" "$program" "$@"
