#!/usr/bin/env bash
# Fails when a layer below the world moves gold or writes a character record.
# The kit knows no records; the ui shows them and asks for amounts, but the
# decision and the write belong to the layers that settle an outcome (world and
# up), so that the order "decide, write, show" has one home.  The host layer
# is not checked: it owns the record files and the writer itself.
#
# Grep-level, as the include check: a call of a record writer or settlement
# routine, or an assignment, increment or decrement of a gold, bank or gem
# count, on a line that is not a comment.
set -u
src="${1:-$(dirname "$0")/../../src}"

# Files that still break the rule while their code moves up a layer, each with
# the reason.  An entry whose file no longer breaks it fails the check, so the
# list cannot go stale.  None is left; the check's own test passes a list in
# VORNAS_ECONOMY_ALLOWED (paths under src/, separated by blanks).
# shellcheck disable=SC2206
allowed=(${VORNAS_ECONOMY_ALLOWED:-})

writers='\b(WritePlayerInfo|SavePlayer|ChangeOpponentRecord|ChangeNpcPurse|UpdateGypsy|Settle|HoldStake|ForfeitStake|AddGold|encode_(full|short|inventory|description)_record)[[:space:]]*\('
changes='\b(gold|bank|gems)[[:space:]]*([-+*/%]?=[^=]|\+\+|--)|(\+\+|--)[[:space:]]*[A-Za-z_.>-]*\b(gold|bank|gems)\b'

is_allowed() {
  local entry
  for entry in "${allowed[@]}"; do
    [ "$1" = "$src/$entry" ] && return 0
  done
  return 1
}

bad=0
declare -A broke=()
for layer in kit ui; do
  [ -d "$src/$layer" ] || continue
  while IFS= read -r hit; do
    file="${hit%%:*}"
    rest="${hit#*:}"
    text="${rest#*:}"
    trimmed="${text#"${text%%[![:space:]]*}"}"
    case "$trimmed" in "//"* | "*"* | "/*"*) continue ;; esac
    broke["$file"]=1
    is_allowed "$file" && continue
    echo "$file:${rest%%:*}: $layer/ moves gold or writes a record: $trimmed"
    bad=1
  done < <(grep -rnE "$writers|$changes" "$src/$layer" --include='*.h' --include='*.cpp')
done

for entry in "${allowed[@]}"; do
  if [ -z "${broke["$src/$entry"]+set}" ]; then
    echo "$entry no longer moves gold or writes a record: remove it from the allowed list in $0"
    bad=1
  fi
done
exit "$bad"
