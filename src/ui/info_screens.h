// The character screens: the caller's statistics, the gypsy's paid report and
// the numbered list of all characters.
#pragma once

#include <cstdint>

#include "host/player_record.h"

void PlayersInfo(const PlayerRecord& record);
void ViewInfo(const PlayerRecord& record, int32_t paid, int full);
void ShowPlayersList(int which);
