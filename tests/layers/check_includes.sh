#!/usr/bin/env bash
# Fails when a source file under src/ includes a header from a layer above its
# own.  Layers, lowest first: kit, host, ui, world, combat and items, games,
# places, startup.
set -u
src="${1:-$(dirname "$0")/../../src}"

# Sets REPLY to the layer's rank (-1 for a folder that is none); no subshell,
# since this runs once per include line.
rank() {
  case "$1" in
    kit) REPLY=0 ;; host) REPLY=1 ;; ui) REPLY=2 ;; world) REPLY=3 ;;
    combat | items) REPLY=4 ;; games) REPLY=5 ;; places) REPLY=6 ;; startup) REPLY=7 ;;
    *) REPLY=-1 ;;
  esac
}

bad=0
include_re='#include "([a-z_]+)/'
while IFS= read -r hit; do
  file="${hit%%:*}"
  rest="${hit#*:}"
  line="${rest%%:*}"
  [[ "${rest#*:}" =~ $include_re ]] || continue
  target="${BASH_REMATCH[1]}"
  dir="${file%/*}"
  folder="${dir##*/}"
  rank "$folder"; from=$REPLY
  rank "$target"; to=$REPLY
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
