// The start-up fault sweep: the file work of a host-form start (the link and
// node files, the caller's record, the node's stale files, the presence file,
// the record written back) and of the link file written at the end, with the
// n-th open, read, write or rename failing, for every n it makes.  Each run is
// a child process, as each start is.  Afterwards every file is as it was or as
// a start without faults leaves it, and a start that stopped, or left a file
// it would have changed as it was, said so.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "host/io_seam.h"
#include "host/player_io.h"
#include "host/record_codec.h"
#include "host/report.h"
#include "host/state.h"
#include "host_fixture.h"
#include "kit/od.h"
#include "startup/host_link.h"
#include "startup/startup.h"
#include "startup/state.h"

namespace fs = std::filesystem;

namespace {

struct Outcome {
  int code;          // the child's exit code
  std::string said;  // what it showed on standard output
  bool fired;        // the injected fault happened
};

class StartupFaults : public HostTest {
 protected:
  void MakeBoard() {
    for (const auto& e : fs::directory_iterator(root_ + "/host")) fs::remove_all(e.path());
    for (const auto& e : fs::directory_iterator(root_ + "/module")) fs::remove_all(e.path());
    WriteHostFile(host_path("PLAYER.DAT"), {MakeCharacter("Ann", "Ann Lee", 1),
                                            MakeCharacter("Brom", "Brom Hale", 2),
                                            MakeCharacter("`2Grimjaw", "Walter Brenner", 3)});
    WriteFile(host_path("INFO.1"), Bytes("2\n3\nRIP NO\nFAIRY NO\n60\nGrimjaw\nWalter\nBrenner\n0\n0\n0\n"
                                         "INTERNAL\nNORMAL\nCLEAN MODE OFF\n"));
    WriteFile(host_path("NODE1.DAT"), Bytes("Yolm node file\r\n\r\n\r\nPORT 3F8 4\r\n"));
    WriteFile(module_path("ACTION.1"), Bytes("stale"));  // a crashed visit's leftover
  }
  static std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

  // Every file of the board but the log.
  std::map<std::string, std::vector<uint8_t>> Snapshot() const {
    std::map<std::string, std::vector<uint8_t>> files;
    for (const char* dir : {"/host", "/module"}) {
      for (const auto& e : fs::directory_iterator(root_ + dir)) {
        if (e.is_regular_file()) files[std::string(dir) + "/" + e.path().filename().string()] = ReadFile(e.path());
      }
    }
    return files;
  }

  // The start-up's file work and the link file's write-back, in a child.
  Outcome Start(IoOp op, int n) {
    const std::string said = root_ + "/said.txt";
    const std::string fired = root_ + "/fired";
    std::remove(fired.c_str());
    fflush(stdout);
    pid_t pid = fork();
    if (pid == 0) {
      int out = open(said.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      dup2(out, 1);
      SetReporter(nullptr);
      std::snprintf(node, sizeof node, "1");
      security = 0;
      majorbbs = 0;
      InjectIoFault(op, n);
      yolminfo();
      WritePlayerInfo(player, player.account, kPlayerFile);  // InitYolm's write
      player.on_now = 0;
      WritePlayerInfo(player, yolm.account, kPlayerFile);  // the exit's write
      RemoveTempFiles();
      WriteYolmInfo();
      if (IoFaultFired()) close(open(fired.c_str(), O_WRONLY | O_CREAT, 0644));
      fflush(stdout);
      _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    Outcome o;
    o.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    std::vector<uint8_t> s = ReadFile(said);
    o.said.assign(s.begin(), s.end());
    // A child that stopped early cannot say whether its fault fired: it fired
    // when the start stopped (nothing else stops it on this board).
    o.fired = Exists(fired) || o.code != 0;
    std::remove(said.c_str());
    std::remove(fired.c_str());
    return o;
  }
};

TEST_F(StartupFaults, EveryFaultLeavesEachFileBeforeOrAfterAndIsTold) {
  MakeBoard();
  const auto before = Snapshot();
  Outcome clean = Start(IoOp::kOpen, 0);
  ASSERT_EQ(clean.code, 0) << clean.said;
  ASSERT_FALSE(clean.fired);
  const auto after = Snapshot();
  ASSERT_NE(after.at("/host/PLAYER.DAT"), before.at("/host/PLAYER.DAT"));

  for (IoOp op : {IoOp::kOpen, IoOp::kRead, IoOp::kWrite, IoOp::kRename}) {
    int faults = 0;
    for (int n = 1; n < 100; ++n) {
      SCOPED_TRACE("op " + std::to_string(static_cast<int>(op)) + " call " + std::to_string(n));
      MakeBoard();
      const size_t log_before = LogText().size();
      Outcome o = Start(op, n);
      if (!o.fired) break;
      ++faults;
      const auto now = Snapshot();
      bool kept = false;
      for (const auto& [name, bytes] : now) {
        const bool was = before.count(name) ? before.at(name) == bytes
                                            : bytes.empty();  // made by an open, nothing in it
        const bool should = after.count(name) && after.at(name) == bytes;
        EXPECT_TRUE(was || should) << name << " is neither as it was nor as it should be";
        // A file the start would have changed but left as it was; a file
        // that did not exist and still holds nothing is not one (the start
        // goes on without it, as the reader's rules say).
        if (!should && before.count(name)) kept = true;
      }
      for (const auto& [name, bytes] : after) {
        if (!now.count(name) && before.count(name)) kept = true;
      }
      const bool told = !o.said.empty() || LogText().find("ERROR", log_before) != std::string::npos;
      if (o.code != 0) {
        EXPECT_EQ(o.code, 1);
        EXPECT_FALSE(o.said.empty()) << "the start stopped without a word";
      } else if (kept) {
        EXPECT_TRUE(told) << "a file was left as it was without a word";
      }
    }
    EXPECT_GT(faults, 0) << static_cast<int>(op);
  }
}

}  // namespace
