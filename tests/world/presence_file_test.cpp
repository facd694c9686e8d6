// The family presence file KWO_IGMS.n: its 63 bytes, a stale file replaced
// whole, and the claim that lets only one start on a node go on.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/temp_dir.h"
#include "host/state.h"
#include "world/presence_file.h"

TEST(PresenceFile, RecordBytes) {
  uint8_t record[PRESENCE_RECORD_SIZE];
  EncodePresence("Grimjaw", "Vorna's Boardinghouse of Qelvara v2.00", 300, record);
  std::string expected = std::string("Grimjaw") + std::string(14, '\0') +
                         "Vorna's Boardinghouse of Qelvara v2.00" + std::string(2, '\0') +
                         "\x2c\x01";
  EXPECT_EQ(std::string(reinterpret_cast<char*>(record), sizeof record), expected);

  // Over-long texts are cut and stay terminated.
  EncodePresence(std::string(30, 'n').c_str(), std::string(50, 'p').c_str(), -2, record);
  EXPECT_EQ(record[20], 0);
  EXPECT_EQ(record[19], 'n');
  EXPECT_EQ(record[60], 0);
  EXPECT_EQ(record[61], 0xFE);
  EXPECT_EQ(record[62], 0xFF);
}

TEST(PresenceFile, ReplacesAStaleFileWhole) {
  TempDir dir;
  std::string path = dir.file("KWO_IGMS.2");
  WriteWholeFile(path, std::string(200, 'x'));

  ASSERT_EQ(WritePresenceFile(path.c_str(), "Moss", "Somewhere", 4), 0);
  uint8_t expected[PRESENCE_RECORD_SIZE];
  EncodePresence("Moss", "Somewhere", 4, expected);
  EXPECT_EQ(ReadWholeFile(path), std::string(reinterpret_cast<char*>(expected), sizeof expected));

  EXPECT_EQ(WritePresenceFile(dir.file("no/such/dir/KWO_IGMS.2").c_str(), "Moss", "x", 4), -1);
}

// Starts on one node at the same moment, round after round: each claims the
// node, does the rest of its start-up while the claim holds and writes its
// presence, or is refused.  Exactly one goes on each round, whether the node
// had no file or the file of a visit that was killed (the last round's).
TEST(PresenceFile, OfStartsRacingForOneNodeExactlyOneGoesOn) {
  TempDir dir;
  const std::string path = dir.file("KWO_IGMS.1");
  constexpr int kRounds = 30;
  constexpr size_t kStarts = 4;
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE(round);
    if (round % 3 == 0) unlink(path.c_str());  // a node nobody has used
    int go[2], told[2];
    ASSERT_EQ(pipe(go), 0);
    ASSERT_EQ(pipe(told), 0);
    std::vector<pid_t> starts;
    for (size_t s = 0; s < kStarts; ++s) {
      pid_t pid = fork();
      if (pid == 0) {
        close(go[1]);
        char c;
        if (read(go[0], &c, 1) != 0) _exit(2);  // all go at the close
        char verdict = 'u';
        switch (ClaimPresence(path.c_str())) {
          case NodeClaim::kClaimed:
            usleep(2000);  // reading the link files and the record
            verdict = WritePresenceFile(path.c_str(), "Grimjaw", PROGRAM_NAME, 2) == 0 ? 'w' : 'e';
            break;
          case NodeClaim::kBusy:
            verdict = 'r';
            break;
          case NodeClaim::kUnclaimed:
            break;
        }
        if (write(told[1], &verdict, 1) != 1) _exit(3);
        for (;;) pause();  // the visit goes on until it is killed
      }
      starts.push_back(pid);
    }
    close(go[0]);
    close(told[1]);
    close(go[1]);
    std::string verdicts;
    char v;
    while (verdicts.size() < kStarts && read(told[0], &v, 1) == 1) verdicts += v;
    close(told[0]);
    EXPECT_EQ(std::count(verdicts.begin(), verdicts.end(), 'w'), 1) << verdicts;
    EXPECT_EQ(std::count(verdicts.begin(), verdicts.end(), 'r'), 3) << verdicts;
    EXPECT_TRUE(PresenceHeldLive(path.c_str(), PROGRAM_NAME));
    for (pid_t pid : starts) kill(pid, SIGKILL);
    for (pid_t pid : starts) waitpid(pid, nullptr, 0);
    EXPECT_FALSE(PresenceHeldLive(path.c_str(), PROGRAM_NAME));  // a ghost now
  }
}

// A start that does not go on leaves the node as it found it: the empty file
// its claim made goes, a file that was there stays.
TEST(PresenceFile, AClaimGivenUpLeavesTheNodeAsItWas) {
  TempDir dir;
  const std::string path = dir.file("KWO_IGMS.1");
  ASSERT_EQ(ClaimPresence(path.c_str()), NodeClaim::kClaimed);
  EXPECT_EQ(ReadWholeFile(path), "");
  EXPECT_FALSE(PresenceHeldLive(path.c_str(), PROGRAM_NAME));  // nobody is there yet
  ReleasePresenceClaim();
  EXPECT_NE(access(path.c_str(), F_OK), 0);

  WriteWholeFile(path, "a ghost's record");
  ASSERT_EQ(ClaimPresence(path.c_str()), NodeClaim::kClaimed);
  ReleasePresenceClaim();
  EXPECT_EQ(ReadWholeFile(path), "a ghost's record");
}
