// The board fixture for through-the-terminal tests: a temporary directory
// that holds a board's files, character records written to and read from it,
// and programs started on it in the reference terminal.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/records.h"
#include "common/temp_dir.h"
#include "common/terminal.h"
#include "host/player_record.h"

// Copies the module's data files as the build left them (screen archives,
// help, items; not the binary) into the directory `to` ("/"-terminated or
// not).
void CopyModuleData(const std::string& to);

// A test on one board.  A test starts its program with Start() (or several,
// one per node, with StartBeside()) and reads its files with Stored(); the
// programs are ended before the directory is removed.
//
//   class HouseTest : public BoardTest { ... };
//   TEST_F(HouseTest, ...) {
//     WriteRecords("PLAYER.DAT", {hero});
//     Terminal::Options o;
//     o.argv = {HOUSE_DRIVER, dir_.path()};
//     Terminal& t = Start(o);
//     ASSERT_TRUE(PressUntilShown(t, "E", "L)eave"));   // common/press.h
//     EXPECT_EQ(Stored("PLAYER.DAT", 0).gold, 100);
//   }
class BoardTest : public ::testing::Test {
 public:
  // Ends the programs and empties the directory.  A test may call TearDown()
  // then SetUp() for a fresh board, another try within one test.
  void TearDown() override;

  // `name` in the board directory.
  std::string file(const std::string& name) const { return dir_.file(name); }

  // Writes the record file `name` (a path under the board directory) whole
  // from `records`, and the side file `side_name` beside it when given.
  void WriteRecords(const std::string& name, const std::vector<PlayerRecord>& records,
                    const std::string& side_name = "");

  // Record `index` of the record file `name` as it is on disk now (with its
  // pack from `side_name` when given).
  PlayerRecord Stored(const std::string& name, int index, const std::string& side_name = "") const;

  // Starts a program in the reference terminal, its working directory the
  // board's unless `options` names one.  Programs this test started before
  // are ended first (killed if still running).  Lives until the next Start()
  // or the end of the test.
  Terminal& Start(Terminal::Options options);

  // Starts a program beside those already running: another node of the board.
  Terminal& StartBeside(Terminal::Options options);

  TempDir dir_;  // declared first: removed after the programs have ended

 private:
  std::vector<std::unique_ptr<Terminal>> running_;
};
