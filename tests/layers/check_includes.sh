#!/usr/bin/env bash
# Fails when a source file under src/ includes a header from a layer above its
# own.  Layers, lowest first: kit, host, ui, world, combat and items, games,
# places, startup.
set -u
src="${1:-$(dirname "$0")/../../src}"

rank() {
  case "$1" in
    kit) echo 0 ;; host) echo 1 ;; ui) echo 2 ;; world) echo 3 ;;
    combat | items) echo 4 ;; games) echo 5 ;; places) echo 6 ;; startup) echo 7 ;;
    *) echo -1 ;;
  esac
}

bad=0
while IFS= read -r hit; do
  file="${hit%%:*}"
  rest="${hit#*:}"
  line="${rest%%:*}"
  target=$(sed -E 's/.*#include "([a-z_]+)\/.*/\1/' <<<"${rest#*:}")
  folder=$(basename "$(dirname "$file")")
  from=$(rank "$folder")
  to=$(rank "$target")
  if [ "$from" -lt 0 ]; then
    echo "$file: folder $folder has no layer; add it to tests/layers/check_includes.sh"
    bad=1
  elif [ "$to" -lt 0 ]; then
    echo "$file:$line: includes from $target/, which has no layer"
    bad=1
  elif [ "$to" -gt "$from" ]; then
    echo "$file:$line: $folder/ includes $target/, a layer above it"
    bad=1
  fi
done < <(grep -rnE '^#include "[a-z_]+/' "$src" --include='*.h' --include='*.cpp')
exit "$bad"
