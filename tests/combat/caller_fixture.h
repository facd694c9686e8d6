// In-process fixture for the pack, spells and death check: the caller's line
// is a pair of pipes (keys typed ahead are read in order by the plain-terminal
// prompts, which never throw keys away) and the module directory a temporary one.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "combat/fight_state.h"
#include "combat_files.h"
#include "common/temp_dir.h"
#include "kit/od.h"
#include "kit/output.h"
#include "kit/shadow.h"
#include "kit/wire.h"
#include "host/random.h"
#include "host/state.h"
#include "combat/state.h"
#include "host/settings.h"
#include "world/state.h"

class CallerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(pipe(keys_), 0);
    ASSERT_EQ(pipe(out_), 0);
    fcntl(out_[0], F_SETFL, O_NONBLOCK);
    fcntl(out_[1], F_SETPIPE_SZ, 1 << 20);  // room for a whole scene
    od_control = OdControl{};
    od_control.user_ansi = false;
    od_control.od_charset = OdCharset::Cp437;
    od_control.user_timelimit = 60;
    od_control.od_disable_logging = true;
    wire_use_fds(keys_[0], out_[1]);
    shadow_reset(kit_shadow());
    od_clear_keybuffer();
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
  void TearDown() override {
    wire_use_fds(0, 1);
    for (int fd : {keys_[0], keys_[1], out_[0], out_[1]})
      if (fd >= 0) close(fd);
  }

  void type(const std::string& keys) {
    ASSERT_EQ(write(keys_[1], keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
  }

  // Everything sent since the last call.
  std::string sent() {
    kit_flush();
    std::string all;
    char buf[4096];
    ssize_t n;
    while ((n = read(out_[0], buf, sizeof buf)) > 0) all.append(buf, static_cast<size_t>(n));
    return all;
  }

  void Give(int slot, int16_t item, int16_t uses) {
    player.item_ids[slot] = item;
    player.item_counts[slot] = uses;
  }

  TempDir dir_;
  int keys_[2] = {-1, -1};
  int out_[2] = {-1, -1};
};
