// Definitions of the host layer's state; everything starts at zero and is set
// by start-up (main, InitYolm and yolminfo) or by the readers.
#include "host/state.h"

#include <cstring>

#include "host/player_io.h"
#include "host/roster.h"

PlayerRecord player;
PlayerRecord opponent;
PlayerRecord npc;
YolmLink yolm;

char doorpath[128];
char executable[15];
uint8_t thisbbs;
int16_t currentday;
RosterNode* list;

void ResetHostState() {
  player = PlayerRecord{};
  opponent = PlayerRecord{};
  npc = PlayerRecord{};
  yolm = YolmLink{};
  std::memset(doorpath, 0, sizeof doorpath);
  std::memset(executable, 0, sizeof executable);
  thisbbs = 0;
  currentday = 0;
  FreePlayersList();
  SetGoldInPlay(0);
}
