#!/usr/bin/env bash
# Lists the circles between the files of game/: file A leans on file B when A includes B, or
# when A's compiled code calls a function (or reads an object) that B defines. A circle means
# two pieces that cannot be read, tested or changed one without the other.
# usage: scripts/file_cycles.sh [BUILD_DIR]   exit 0: no circle; 1: circles, listed
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
objs="${1:-$root/build}/game/CMakeFiles/game.dir"
[ -d "$objs" ] || { echo "file_cycles: no objects in $objs (build first)" >&2; exit 2; }
edges=$(mktemp); defs=$(mktemp); trap 'rm -f "$edges" "$defs"' EXIT

# include edges
cd "$root"
grep -rHo '^#include "game/[^"]*"' game | sed 's|:#include "| |; s|"$||' >>"$edges"

# call edges: symbols defined (strongly) in one object and referenced by another one's code
while IFS= read -r o; do
    src="game/${o#"$objs"/}"; src="${src%.o}"
    nm --defined-only "$o" | awk -v f="$src" '$2 ~ /^[TDRB]$/ { print $3, f }' >>"$defs"
done < <(find "$objs" -name '*.cpp.o' | sort)
while IFS= read -r o; do
    src="game/${o#"$objs"/}"; src="${src%.o}"
    objdump -dr "$o" | awk '$2 ~ /^R_[A-Z0-9_]+$/ { sub(/[-+]0x[0-9a-f]+$/, "", $3); print $3 }' | sort -u |
        awk -v f="$src" 'NR == FNR { where[$1] = $2; next } ($1 in where) && where[$1] != f { print f, where[$1] }' "$defs" - \
        >>"$edges"
done < <(find "$objs" -name '*.cpp.o' | sort)

sort -u "$edges" -o "$edges"
if out=$(tsort "$edges" 2>&1 >/dev/null) && [ -z "$out" ]; then
    echo "no circle among the files of game/ ($(wc -l <"$edges") edges)"
    exit 0
fi
echo "$out" | sed 's/^tsort: //'
exit 1
