// Screen saves that nest: the on-line list keeps the caller's screen in
// `screen` for its caller to restore, and an incoming action shown while the
// caller decides saves and restores its own picture meanwhile.
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/state.h"
#include "kit/od.h"
#include "kit/shadow.h"
#include "kit/wire.h"
#include "world/action_queue.h"
#include "world/action_record.h"
#include "world/presence.h"
#include "world/state.h"
#include "world_fixture.h"

namespace {

std::string Row(const ShadowScreen& s, int row) {
  std::string out;
  for (int c = 0; c < SHADOW_COLS; ++c) out += static_cast<char>(s.cells[row][c].ch ? s.cells[row][c].ch : ' ');
  return out;
}

class NestedSaveTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    ASSERT_EQ(pipe(keys_), 0);
    wire_use_fds(keys_[0], 1);  // caller output still goes to the captured stdout
    od_clear_keybuffer();
    od_clr_scr();  // the kit's screen starts empty, whatever ran before in this process
    TakeOutput();
  }
  void TearDown() override {
    wire_use_fds(0, 1);
    close(keys_[0]);
    close(keys_[1]);
    WorldTest::TearDown();
  }
  void Type(const std::string& keys) {
    ASSERT_EQ(write(keys_[1], keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
  }
  int keys_[2] = {-1, -1};
};

TEST_F(NestedSaveTest, AnActionShownUnderTheOnLineListLeavesTheListsSaveAlone) {
  od_control.user_ansi = false;  // the plain caller: both saves are whole screens
  player.hit_points = player.max_hit_points;
  od_printf("The caller's own screen\n\rsecond row\n\r");
  const ShadowScreen before = kit_shadow();

  ListOnLine();  // saves the screen into `screen`; its caller restores it

  ActionRecord action{};
  SetActionLine(action.line[0], "Ann waves from the Kordrum.");
  uint8_t bytes[ACTION_RECORD_SIZE];
  EncodeAction(action, bytes);
  WriteFile(NodeFile("ACTION.", 1), std::vector<uint8_t>(bytes, bytes + sizeof bytes));
  Type(" ");  // the key for the action's pause
  ProcessIGMAction(0);
  EXPECT_NE(TakeOutput().find("Ann waves from the Kordrum."), std::string::npos);

  od_restore_screen(screen);
  for (int row = 0; row < SHADOW_ROWS; ++row)
    EXPECT_EQ(Row(kit_shadow(), row), Row(before, row)) << "row " << row;
}

}  // namespace
