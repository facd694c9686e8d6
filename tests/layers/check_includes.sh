#!/usr/bin/env bash
# Fails when a source file under src/ includes a header from a layer above its
# own.  Layers, lowest first: kit, host, ui, world, combat and items, games,
# places, startup.
set -u
src="${1:-$(dirname "$0")/../../src}"

# Sets `r` to the layer's rank, -1 for a folder outside the layers (no
# subshell: the check forks nothing per line, so it stays fast on a busy
# machine).
rank() {
  case "$1" in
    kit) r=0 ;; host) r=1 ;; ui) r=2 ;; world) r=3 ;;
    combat | items) r=4 ;; games) r=5 ;; places) r=6 ;; startup) r=7 ;;
    *) r=-1 ;;
  esac
}

bad=0
while IFS= read -r hit; do
  file="${hit%%:*}"
  rest="${hit#*:}"
  line="${rest%%:*}"
  [[ "${rest#*:}" =~ ^#include\ \"([a-z_]+)/ ]] && target="${BASH_REMATCH[1]}"
  folder="${file%/*}"
  folder="${folder##*/}"
  rank "$folder"
  from=$r
  rank "$target"
  to=$r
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
