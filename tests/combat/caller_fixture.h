// In-process fixture for the pack, spells and death check: the caller's line
// is a pair of pipes (keys typed ahead are read in order by the plain-terminal
// prompts, which never throw keys away) and the module directory a temporary one.
#pragma once

#include <cstdio>
#include <string>

#include "combat/fight_state.h"
#include "combat_files.h"
#include "common/pipe_line.h"
#include "common/temp_dir.h"
#include "kit/od.h"
#include "host/random.h"
#include "host/state.h"
#include "combat/state.h"
#include "host/settings.h"
#include "world/state.h"

class CallerTest : public PipeLineTest {
 protected:
  void SetUp() override {
    od_control = OdControl{};
    od_control.user_ansi = false;
    od_control.od_charset = OdCharset::Cp437;
    od_control.user_timelimit = 60;
    od_control.od_disable_logging = true;
    OpenLine(1 << 20);  // room for a whole scene
    std::snprintf(doorpath, sizeof doorpath, "%s/", dir_.path().c_str());
    std::snprintf(od_control.info_path, sizeof od_control.info_path, "%s/", dir_.path().c_str());
    EditSettings().polltime = 0;
    max_resurrections = 3;
    for (int16_t& s : spell) s = 0;
    player = Character("Hero");
    opponent = Character("Foe");
    fight_kind = NO_FIGHT;
    vornas_srand(7);
    WriteWholeFile(dir_.file("SPECIAL.DAT"), EncodedItems(SpecialItems()));
  }

  void Give(int slot, int16_t item, int16_t uses) {
    player.item_ids[slot] = item;
    player.item_counts[slot] = uses;
  }

  TempDir dir_;
};
