// Whole visits of the real binary with a FIFO, a directory or a symbolic link
// to an endless device in the place of a shared file: the node never hangs,
// the caller gets a word where the file was wanted, the log names the file,
// and a hang-up still ends the visit within two seconds, freeing the node.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "common/trail_board.h"

namespace {

namespace fs = std::filesystem;

class BadFileVisit : public TrailBoard {};

constexpr int16_t kCaller = 2;

enum class Kind { kFifo, kDirectory, kEndlessDevice };

const char* KindName(Kind k) {
  switch (k) {
    case Kind::kFifo: return "FIFO";
    case Kind::kDirectory: return "directory";
    case Kind::kEndlessDevice: return "link to /dev/urandom";
  }
  return "";
}

void PutInPlace(const std::string& path, Kind kind) {
  fs::remove_all(path);
  switch (kind) {
    case Kind::kFifo: ASSERT_EQ(mkfifo(path.c_str(), 0666), 0); break;
    case Kind::kDirectory: ASSERT_EQ(mkdir(path.c_str(), 0777), 0); break;
    case Kind::kEndlessDevice: fs::create_symlink("/dev/urandom", path); break;
  }
}

TEST_F(BadFileVisit, NoFileInPlaceOfASharedFileHangsTheNode) {
  const char* lobby = ")eave";
  struct Place {
    const char* name;  // in the module directory
    std::vector<std::pair<const char*, std::string>> path;  // from the trail: wait for, then type
    const char* shown;  // what the caller sees where the file was wanted (nullptr: nothing)
  } places[] = {
      {"VORNANS.ART", {}, "FILE OPEN: ACCESS DENIED"},
      {"VORNHELP.DAT",
       {{"J)ourney back", "E"}, {lobby, "V"}, {"eturn to the lobby", "T"}, {"ay goodbye", "Q"},
        {"information on?", "x\r"}, {"A blank line quits", "garmond\r"}},
       "FILE OPEN: ACCESS DENIED"},
      {"NPC.DAT", {{"J)ourney back", "O"}}, "ERROR OPENING"},
      {"SPECIAL.DAT", {{"J)ourney back", "C"}}, "ERROR"},  // the pack names its flowers
      {"KWO_IGMS.2", {{"J)ourney back", "O"}}, "Nobody"},
      // Node 2's caller (see below) is listed, as not in the Kordrum.
      {"INCHAT.2", {{"J)ourney back", "O"}}, "Brom"},
  };
  for (const Place& p : places) {
    for (Kind kind : {Kind::kFifo, Kind::kDirectory, Kind::kEndlessDevice}) {
      SCOPED_TRACE(std::string(p.name) + " is a " + KindName(kind));
      TearDown();
      SetUp();
      players[kCaller].on_now = 1;
      players[kCaller].item_ids[0] = -14;
      players[kCaller].item_counts[0] = 1;
      WriteCharacters();
      PutInPlace(module + p.name, kind);
      if (std::string(p.name) == "INCHAT.2") {
        std::string presence(63, '\0');  // a caller of another module on node 2
        presence.replace(0, 4, "Brom");
        presence.replace(21, 11, "The Kordrum");
        presence[61] = 1;
        WriteWholeFile(module + "KWO_IGMS.2", presence);
      }
      auto term = Enter(1, kCaller, false, 7, true);
      ASSERT_TRUE(term);
      Terminal& t = *term;
      for (const auto& [text, keys] : p.path)
        ASSERT_TRUE(Answer(t, text, keys)) << text << "\n" << t.screen_text();
      if (p.shown != nullptr) {
        EXPECT_TRUE(WaitCount(t, p.shown, 1, 5000)) << t.screen_text();
      }

      const auto hung_up = std::chrono::steady_clock::now();
      t.hangup();
      EXPECT_NE(t.wait_exit(5000), -1);
      const auto took = std::chrono::steady_clock::now() - hung_up;
      EXPECT_LT(took, std::chrono::seconds(2));
      ASSERT_FALSE(t.running());
      EXPECT_FALSE(Exists(module + "KWO_IGMS.1")) << "the node stays taken";
      EXPECT_EQ(ExitsLogged(1), 1);
      const std::string log = ReadWholeFile(module + "VOR001.LOG");
      EXPECT_NE(log.find(module + p.name), std::string::npos) << "no log line names it\n" << log;
    }
  }
}

// The peak memory of process `pid` in kilobytes (VmHWM), or -1.
long PeakKilobytes(pid_t pid) {
  const std::string status = ReadWholeFile("/proc/" + std::to_string(pid) + "/status");
  const size_t at = status.find("VmHWM:");
  return at == std::string::npos ? -1 : std::stol(status.substr(at + 6));
}

// A 1 GiB file (sparse: it costs no disk) as the node's queue or as the
// screen archive: the visit goes on with its memory bounded, the queue is set
// aside whole for the sysop and logged, and a hang-up still ends the visit
// within two seconds.
TEST_F(BadFileVisit, AHugeQueueOrArchiveNeitherStallsNorExhaustsTheNode) {
  constexpr off_t kHuge = off_t{1} << 30;
  constexpr long kMemoryBoundKb = 64 * 1024;
  for (const char* name : {"ACTION.1", "VORNANS.ART"}) {
    SCOPED_TRACE(name);
    TearDown();
    SetUp();
    WriteCharacters();
    const std::string path = module + name;
    const bool queue = std::string(name) == "ACTION.1";
    if (!queue) {
      ASSERT_EQ(truncate(path.c_str(), kHuge), 0);
    }
    auto term = Enter(1, kCaller, false, 7, true);
    ASSERT_TRUE(term);
    Terminal& t = *term;
    if (queue) {
      // The start removes a queue left from before: this one arrives now, the
      // way a sender's append does, its close coming after its last byte.
      const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
      ASSERT_GE(fd, 0);
      ASSERT_EQ(ftruncate(fd, kHuge), 0);
      ASSERT_EQ(close(fd), 0);
      auto logged = [this] {
        return ReadWholeFile(module + "VOR001.LOG").find("set aside") != std::string::npos;
      };
      for (int i = 0; i < 100 && !logged(); ++i) t.pump(100);
      ASSERT_TRUE(logged()) << ReadWholeFile(module + "VOR001.LOG");
      // Gone, or the fresh empty queue the node keeps for its watch.
      const std::string left = ReadWholeFile(path);
      EXPECT_TRUE(left.empty() || left == "<missing>") << left.size() << " bytes left";
      struct stat st;
      ASSERT_EQ(stat((module + "ACTBIG.1").c_str(), &st), 0) << "the queue was not kept";
      EXPECT_EQ(st.st_size, kHuge);
    }
    // The visit goes on: the caller's information screen and back.
    ASSERT_TRUE(PressUntilShown(t, "Y", "Press")) << t.screen_text();
    ASSERT_TRUE(Answer(t, "Press", " "));
    ASSERT_TRUE(t.wait_for("J)ourney back", kTimeout));
    const long peak = PeakKilobytes(t.pid());
    EXPECT_GT(peak, 0);
    EXPECT_LT(peak, kMemoryBoundKb);

    const auto hung_up = std::chrono::steady_clock::now();
    t.hangup();
    EXPECT_NE(t.wait_exit(5000), -1);
    EXPECT_LT(std::chrono::steady_clock::now() - hung_up, std::chrono::seconds(2));
    EXPECT_FALSE(Exists(module + "KWO_IGMS.1"));
    EXPECT_EQ(ExitsLogged(1), 1);
  }
}

}  // namespace
