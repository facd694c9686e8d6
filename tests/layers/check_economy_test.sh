#!/usr/bin/env bash
# The economy check itself: each line below, put in a file of a lower layer of
# a small source tree, is caught or let through as the table says.  The tree
# also holds an allowed file, still breaking the rule, so that only the line
# under test decides.
set -u
check="$(dirname "$0")/check_economy.sh"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# layer|caught (1) or let through (0)|the line
cases=(
  'ui|1|  player.gold -= amount;'
  'ui|1|  record.bank = 0;'
  'ui|1|  ++player.gems;'
  'ui|1|  opponent.gold++;'
  'ui|1|  WritePlayerInfo(player, player.account, kPlayerFile);'
  'ui|1|  player.gold = AddGold(player.gold, -cost);'
  'kit|1|  encode_full_record(r, bytes);'
  'ui|0|  if (amount == 0 || amount > player.gold) return 0;'
  'ui|0|  if (player.gems == 0 || player.bank >= price) return;'
  'ui|0|  od_printf("Gold in Hand : %ld", static_cast<long>(r.gold));'
  'ui|0|  // the caller'"'"'s gold -= the price, up in the places'
  'ui|0|  GetPlayerInfo(character, account, kPlayerFile);'
)

failed=0
for c in "${cases[@]}"; do
  layer="${c%%|*}"
  rest="${c#*|}"
  want="${rest%%|*}"
  line="${rest#*|}"
  rm -rf "$tmp/src"
  mkdir -p "$tmp/src/ui" "$tmp/src/kit"
  printf '  player.gold -= amount;\n' >"$tmp/src/ui/prompts.cpp"
  printf 'void F() {\n%s\n}\n' "$line" >"$tmp/src/$layer/case.cpp"
  out=$(VORNAS_ECONOMY_ALLOWED="ui/prompts.cpp" "$check" "$tmp/src")
  got=$?
  if [ "$want" = 1 ] && { [ "$got" = 0 ] || [[ "$out" != *"$layer/case.cpp:2:"* ]]; }; then
    echo "not caught in $layer/: $line"
    failed=1
  elif [ "$want" = 0 ] && [ "$got" != 0 ]; then
    echo "wrongly caught in $layer/: $line"
    echo "$out"
    failed=1
  fi
done

# An allowed file that keeps the rule now must leave the list.
rm -rf "$tmp/src"
mkdir -p "$tmp/src/ui"
printf 'int F() { return 0; }\n' >"$tmp/src/ui/prompts.cpp"
out=$(VORNAS_ECONOMY_ALLOWED="ui/prompts.cpp" "$check" "$tmp/src")
if [ $? = 0 ] || [[ "$out" != *"ui/prompts.cpp no longer moves gold"* ]]; then
  echo "a stale allowed entry was not reported"
  failed=1
fi
exit "$failed"
