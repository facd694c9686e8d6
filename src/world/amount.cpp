// The amount prompt that pays (see amount.h): the refusal, the taking and
// the write of the caller's record.
#include "world/amount.h"

#include "host/player_io.h"
#include "host/state.h"
#include "ui/menus.h"

int32_t GetAmount(const char* text1, const char* text2, AmountKind kind) {
  const int32_t amount = ReadAmount(text1, text2);
  if (kind == AmountKind::kAny) return amount;
  const bool gold = kind == AmountKind::kGold;
  const int64_t held = gold ? int64_t{player.gold} : int64_t{player.gems};
  if (amount == 0 || amount > held) {
    PromptBox(gold ? "You must have enough gold on hand, and the amount can not be zero."
                   : "You must have enough gems on hand, and the amount can not be zero.",
              "Press any key to continue", "ANY", 0);
    return 0;
  }
  if (gold)
    player.gold -= amount;
  else
    player.gems = static_cast<int16_t>(player.gems - amount);
  WritePlayerInfo(player, player.account, kPlayerFile);
  return amount;
}
