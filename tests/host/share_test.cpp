// The retrying shared opens against another process that holds the file:
// retry schedule, collision and denial messages, lock kinds, the re-check of
// the path after the wait, creation and path limits.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "host/share.h"
#include "host/share_retry.h"
#include "kit/session.h"
#include "kit/wire.h"
#include "host_fixture.h"

namespace {

// What the test pause saw and what it does at one chosen retry.
struct PauseScript {
  std::vector<int> retries;
  int act_at = -1;
  LockHolder* holder = nullptr;
  bool replace = false;
  bool keep_old_lock = false;  // with replace: the holder keeps its lock on the old file
  std::string watch;           // file whose size is sampled at act_at
  long size_at_act = -1;
};
PauseScript script;

long file_size(const std::string& path) {
  std::vector<uint8_t> b = ReadFile(path);
  return static_cast<long>(b.size());
}

void scripted_pause(int retry) {
  script.retries.push_back(retry);
  if (retry != script.act_at || script.holder == nullptr) return;
  if (!script.watch.empty()) script.size_at_act = file_size(script.watch);
  if (script.replace && script.keep_old_lock)
    script.holder->ReplaceAndHold();
  else if (script.replace)
    script.holder->ReplaceAndRelease();
  else
    script.holder->Release();
}

class ShareTest : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    script = PauseScript{};
    set_share_pause(scripted_pause);
    path_ = module_path("SHARED.DAT");
    WriteFile(path_, {'O', 'L', 'D'});
  }
  std::string path_;
};

std::string read_all(FILE* f) {
  std::string s;
  int c;
  while ((c = fgetc(f)) != EOF) s += static_cast<char>(c);
  return s;
}

TEST_F(ShareTest, HeldLongerThanTheBudgetIsDeniedAfterEightPauses) {
  LockHolder holder(path_, F_WRLCK);
  SharedFile f(gopen(path_.c_str(), 0, SH_DENYWR));
  EXPECT_EQ(f, nullptr);
  EXPECT_EQ(script.retries, (std::vector<int>{10, 20, 30, 40, 50, 60, 70, 80}));
  // All 81 attempts refused: the denial, and no collision count.
  EXPECT_EQ(TakeOutput(), "\r\nGOPEN: ACCESS DENIED\n\r");

  SharedFile w(myopen(path_.c_str(), "r+b", SH_MY_DENYRW));
  EXPECT_EQ(w, nullptr);
  EXPECT_EQ(TakeOutput(), "\n\rFILE OPEN: ACCESS DENIED\n\r");
}

TEST_F(ShareTest, ReleasedDuringTheWaitSucceedsWithTheCollisionCount) {
  struct Case {
    int release_at;      // retry before which the holder lets go
    const char* output;  // what the caller sees
  };
  const Case cases[] = {
      {50, "\r\nOPEN COLLISION - File: %s Count: 50\n\r"},
      {80, "\r\nOPEN COLLISION - File: %s Count: 80\n\r"},
      {40, ""},  // 40 refusals are not a collision worth telling
  };
  for (const Case& c : cases) {
    LockHolder holder(path_, F_WRLCK);
    script = PauseScript{};
    script.act_at = c.release_at;
    script.holder = &holder;
    SharedFile f(gopen(path_.c_str(), 0, SH_DENYRW));
    ASSERT_NE(f, nullptr) << c.release_at;
    char expected[256];
    snprintf(expected, sizeof expected, c.output, path_.c_str());
    EXPECT_EQ(TakeOutput(), expected) << c.release_at;
  }
}

TEST_F(ShareTest, ReleasedWithinTheRealScheduleSucceeds) {
  // The stock 50 ms pauses: a hold of 150 ms is bridged by the retries.
  set_share_pause(nullptr);
  LockHolder holder(path_, F_WRLCK, 150);
  SharedFile f(gopen(path_.c_str(), 0, SH_DENYWR));
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(read_all(f.get()), "OLD");
  EXPECT_EQ(TakeOutput().find("ACCESS DENIED"), std::string::npos);
}

TEST_F(ShareTest, ReadersShareWritersExclude) {
  struct Case {
    const char* what;
    short held;      // lock the other process holds
    int sharing;     // class asked for here
    bool granted;
  };
  const Case cases[] = {
      {"reader beside a reader", F_RDLCK, SH_DENYWR, true},
      {"writer against a reader", F_RDLCK, SH_DENYRW, false},
      {"reader against a writer", F_WRLCK, SH_DENYWR, false},
      {"writer against a writer", F_WRLCK, SH_DENYRW, false},
      {"deny-none reader beside a reader", F_RDLCK, SH_DENYNO, true},
      // Under DOS sharing a deny-none open is refused while an exclusive
      // writer holds the file, so it never reads a half-rewritten file.
      {"deny-none reader against a writer", F_WRLCK, SH_DENYNO, false},
  };
  for (const Case& c : cases) {
    LockHolder holder(path_, c.held);
    SharedFile f(gopen(path_.c_str(), 0, c.sharing));
    EXPECT_EQ(f != nullptr, c.granted) << c.what;
    TakeOutput();
  }
  // The same through myopen's modes.
  {
    LockHolder holder(path_, F_RDLCK);
    SharedFile r(myopen(path_.c_str(), "rb", SH_MY_DENYWR));
    EXPECT_NE(r, nullptr);
    SharedFile w(myopen(path_.c_str(), "ab", SH_MY_DENYRW));
    EXPECT_EQ(w, nullptr);
  }
}

TEST_F(ShareTest, TheLockLastsAsLongAsTheStream) {
  SharedFile mine(gopen(path_.c_str(), 0, SH_DENYRW));
  ASSERT_NE(mine, nullptr);
  // Another open description (as another node would have) is kept out...
  SharedFile other(gopen(path_.c_str(), 0, SH_DENYWR));
  EXPECT_EQ(other, nullptr);
  TakeOutput();
  // ...until the stream is closed.
  mine.reset();
  SharedFile again(gopen(path_.c_str(), 0, SH_DENYWR));
  EXPECT_NE(again, nullptr);
}

TEST_F(ShareTest, FileReplacedWhileWaitingIsOpenedAfresh) {
  // The holder renames a new file over the path before letting go; the lock
  // we then get is on the old file, which the path no longer names.
  WriteFile(path_ + ".new", {'N', 'E', 'W'});
  LockHolder holder(path_, F_WRLCK);
  script.act_at = 10;
  script.holder = &holder;
  script.replace = true;
  SharedFile f(gopen(path_.c_str(), 0, SH_DENYWR));
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(read_all(f.get()), "NEW");
}

TEST_F(ShareTest, FileRenamedAwayWhileRefusedIsOpenedAfresh) {
  // The holder renames a fresh copy over the path and keeps its lock on the
  // old file: the next attempt must open the new file, which is free, rather
  // than wait on the old one until the budget runs out.
  WriteFile(path_ + ".new", {'N', 'E', 'W'});
  LockHolder holder(path_, F_WRLCK);
  script.act_at = 10;
  script.holder = &holder;
  script.replace = true;
  script.keep_old_lock = true;
  {
    SharedFile f(gopen(path_.c_str(), 0, SH_DENYWR));
    ASSERT_NE(f, nullptr) << TakeOutput();
    EXPECT_EQ(read_all(f.get()), "NEW");
  }
  EXPECT_EQ(script.retries, std::vector<int>{10}) << "not opened at the first attempt after the rename";
  EXPECT_EQ(TakeOutput(), "");
  // The holder still locks the old file, which no longer has the name.
  for (int sharing : {SH_DENYRW, SH_DENYNO}) {
    SharedFile f(gopen(path_.c_str(), 0, sharing));
    ASSERT_NE(f, nullptr) << sharing;
    EXPECT_EQ(read_all(f.get()), "NEW");
  }
  // The same for myopen.
  SharedFile w(myopen(path_.c_str(), "r+b", SH_MY_DENYRW));
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(read_all(w.get()), "NEW");
}

TEST_F(ShareTest, WriteModeTruncatesOnlyUnderTheLock) {
  LockHolder holder(path_, F_RDLCK);
  script.act_at = 10;
  script.holder = &holder;
  script.watch = path_;
  SharedFile f(myopen(path_.c_str(), "wb", SH_MY_DENYRW));
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(script.size_at_act, 3);  // still whole while the reader held it
  EXPECT_EQ(file_size(path_), 0);    // and emptied once we held it
  fputs("mine", f.get());
  f.reset();
  EXPECT_EQ(ReadFile(path_), (std::vector<uint8_t>{'m', 'i', 'n', 'e'}));
}

TEST_F(ShareTest, MissingFilesAreCreatedWhereTheOpenCreates) {
  const std::string fresh = module_path("NEW.DAT");
  SharedFile f(gopen(fresh.c_str(), 0, SH_DENYWR));
  ASSERT_NE(f, nullptr);
  EXPECT_TRUE(Exists(fresh));
  EXPECT_EQ(fgetc(f.get()), EOF);

  const std::string upd = module_path("UPD.DAT");
  SharedFile u(myopen(upd.c_str(), "r+b", SH_MY_DENYRW));
  ASSERT_NE(u, nullptr);
  EXPECT_TRUE(Exists(upd));

  // A plain read of a missing file is not a creation: it fails after the
  // retries with the access message.
  const std::string none = module_path("NONE.DAT");
  SharedFile n(myopen(none.c_str(), "rb", SH_MY_DENYWR));
  EXPECT_EQ(n, nullptr);
  EXPECT_FALSE(Exists(none));
  EXPECT_EQ(TakeOutput(), "\n\rFILE OPEN: ACCESS DENIED\n\r");
}

TEST_F(ShareTest, OverlongPathsAreRefusedNotTruncated) {
  // A path of exactly 127 characters fits the module's buffers; 128 does not.
  std::string dir = module_path("");
  std::string fits = dir + std::string(127 - dir.size(), 'a');
  std::string too_long = fits + "b";
  ASSERT_EQ(fits.size(), 127u);
  SharedFile ok(gopen(fits.c_str(), 0, SH_DENYRW));
  EXPECT_NE(ok, nullptr);
  SharedFile g(gopen(too_long.c_str(), 0, SH_DENYRW));
  EXPECT_EQ(g, nullptr);
  SharedFile m(myopen(too_long.c_str(), "w+b", SH_MY_DENYRW));
  EXPECT_EQ(m, nullptr);
  EXPECT_FALSE(Exists(too_long));
  EXPECT_TRUE(script.retries.empty());  // refused at once, no waiting
}

TEST_F(ShareTest, AppendFlagWritesAtTheEnd) {
  SharedFile f(gopen(path_.c_str(), G_APPEND, SH_DENYRW));
  ASSERT_NE(f, nullptr);
  fputs("+1", f.get());
  f.reset();
  EXPECT_EQ(ReadFile(path_), (std::vector<uint8_t>{'O', 'L', 'D', '+', '1'}));
}

}  // namespace

namespace {

// A FIFO, a directory, a device and a file without permission in a shared
// file's place: every open refuses at once (no retry, no blocking), the log
// names the file and the cause once, and the caller sees the routine's word.
TEST_F(ShareTest, WhatNoRetryCanCureIsRefusedAtOnceAndLoggedOnce) {
  const std::string fifo = module_path("FIFO.DAT"), dir = module_path("DIR.DAT"),
                    device = module_path("DEVICE.DAT"), locked = module_path("LOCKED.DAT");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0666), 0);
  ASSERT_EQ(mkdir(dir.c_str(), 0777), 0);
  ASSERT_EQ(symlink("/dev/urandom", device.c_str()), 0);
  WriteFile(locked, {'x'});
  ASSERT_EQ(chmod(locked.c_str(), 0), 0);
  const bool root = geteuid() == 0;  // root reads a file without permission
  struct Case {
    const std::string& path;
    const char* cause;
  } cases[] = {{fifo, "not a regular file"}, {dir, "not a regular file"},
               {device, "not a regular file"}, {locked, "Permission denied"}};
  for (const Case& c : cases) {
    if (root && &c.path == &locked) continue;
    SCOPED_TRACE(c.path);
    for (int twice = 0; twice < 2; ++twice) {
      script.retries.clear();
      EXPECT_EQ(myopen(c.path.c_str(), "rb", SH_MY_DENYWR), nullptr);
      EXPECT_EQ(myopen(c.path.c_str(), "r+b", SH_MY_DENYRW), nullptr);
      EXPECT_EQ(gopen(c.path.c_str(), 0, SH_DENYRW), nullptr);
      EXPECT_EQ(gopen(c.path.c_str(), 0, SH_DENYWR), nullptr);
      EXPECT_TRUE(script.retries.empty()) << "a refusal was retried";
    }
    const std::string line = std::string("Shared file refused: ") + c.path + " (" + c.cause + ")";
    const std::string log = LogText();
    const size_t at = log.find(line);
    EXPECT_NE(at, std::string::npos) << log;
    EXPECT_EQ(log.find(line, at + 1), std::string::npos) << "logged more than once";
    const std::string shown = TakeOutput();
    EXPECT_NE(shown.find("FILE OPEN: ACCESS DENIED"), std::string::npos);
    EXPECT_EQ(shown.find("GOPEN: ACCESS DENIED"), std::string::npos);
  }
}

// Once the caller has hung up, myopen stops retrying a failure that may pass
// (here a missing directory); a refused lock keeps its bounded schedule, so
// the exit's last writes still wait out a brief hold.
TEST_F(ShareTest, AHangUpEndsTheRetriesOfFailuresButNotOfABriefHold) {
  const std::string nowhere = module_path("no/such/dir/FILE.DAT");
  EXPECT_EQ(myopen(nowhere.c_str(), "rb", SH_MY_DENYWR), nullptr);
  EXPECT_EQ(script.retries.size(), 8u);  // the whole schedule before the hang-up

  int line[2];
  ASSERT_EQ(pipe(line), 0);
  close(line[1]);
  wire_use_fds(line[0], -1);
  unsigned char key;
  wire_read(&key, 1);  // the end of the caller's input: the line is dead
  ASSERT_TRUE(session_hung_up());
  script.retries.clear();
  EXPECT_EQ(myopen(nowhere.c_str(), "rb", SH_MY_DENYWR), nullptr);
  EXPECT_TRUE(script.retries.empty());

  LockHolder holder(path_, F_WRLCK);
  script.act_at = 20;
  script.holder = &holder;
  SharedFile f(myopen(path_.c_str(), "r+b", SH_MY_DENYRW));
  EXPECT_TRUE(f) << "a brief hold at exit was not waited out";
  wire_use_fds(0, 1);
  close(line[0]);
  TakeOutput();
}

}  // namespace
