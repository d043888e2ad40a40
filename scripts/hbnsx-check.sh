#!/usr/bin/env bash
# Checks every table of a data folder with the office's other xBase engine:
# runs hbnsx (beside the repository: ../shared/tools/hbnsx, or $HBNSX) on
# each .DBF that has an .NSX index, prints every line it answers after the
# table's name, and exits 1 when any table fails (2: bad usage, no hbnsx).
# Usage: scripts/hbnsx-check.sh FOLDER
set -u
folder=${1:-}
if [ -z "$folder" ] || [ ! -d "$folder" ]; then
  echo "usage: $0 FOLDER" >&2
  exit 2
fi
root=$(cd "$(dirname "$0")/.." && pwd)
tool=${HBNSX:-$root/../shared/tools/hbnsx}
if [ ! -x "$tool" ]; then
  echo "hbnsx not found: $tool" >&2
  exit 2
fi

shopt -s nullglob nocaseglob
checked=0
failed=0
for dbf in "$folder"/*.dbf; do
  stem=${dbf%.*}
  index=
  for candidate in "$stem.NSX" "$stem.nsx"; do
    [ -f "$candidate" ] && index=$candidate
  done
  [ -n "$index" ] || continue
  checked=$((checked + 1))
  answer=$("$tool" "$dbf" 2>&1)
  code=$?
  name=$(basename "$dbf")
  while IFS= read -r line; do
    printf '%s: %s\n' "$name" "$line"
  done <<<"$answer"
  last=$(tail -n 1 <<<"$answer")
  if [ "$code" -ne 0 ] || [ "${last#OK }" = "$last" ]; then
    failed=$((failed + 1))
  fi
done
echo "$checked tables checked, $failed failed"
[ "$failed" -eq 0 ]
