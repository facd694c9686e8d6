// The wall file: its defaults, its byte layout, NUL-bounded records, the
// read-shift-write of an addition, and two nodes adding at the same time.
#include <gtest/gtest.h>

#include <utility>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <set>
#include <string>

#include "common/temp_dir.h"
#include "host/io_seam.h"
#include "places/wall_file.h"

namespace {

std::string Record(const std::string& file, int i) {
  std::string r = file.substr(i * WALL_RECORD_SIZE, WALL_RECORD_SIZE);
  return r.substr(0, r.find('\0'));
}

TEST(WallFile, DefaultsFitTheirRecords) {
  for (const char* saying : WALL_DEFAULT_SAYINGS) EXPECT_LT(std::strlen(saying), WALL_RECORD_SIZE) << saying;
  EXPECT_STREQ(WALL_DEFAULT_SAYINGS[4], "`bright red`V`red`orna`bright blue` was here!");
  EXPECT_STREQ(WALL_DEFAULT_SAYINGS[7], "The Kordrum can be a dangerous place for weak warriors.");
}

TEST(WallFile, FirstVisitCreatesTheDefaultWall) {
  TempDir dir;
  WallRecords records;
  ASSERT_EQ(LoadWall(dir.file(WALL_FILE_NAME).c_str(), records), WallLoad::Created);
  std::string file = ReadWholeFile(dir.file(WALL_FILE_NAME));
  ASSERT_EQ(file.size(), 1420u);
  for (int i = 0; i < WALL_RECORDS; ++i) {
    std::string expected(i < WALL_DEFAULT_COUNT ? WALL_DEFAULT_SAYINGS[i] : "");
    EXPECT_EQ(Record(file, i), expected) << i;
    EXPECT_EQ(std::string(records[i]), expected) << i;
    // Bytes after the NUL are zero, so the same wall is always the same file.
    EXPECT_EQ(file.substr(i * WALL_RECORD_SIZE + expected.size(), WALL_RECORD_SIZE - expected.size()),
              std::string(WALL_RECORD_SIZE - expected.size(), '\0'));
  }
  // A second visit reads it and writes nothing.
  EXPECT_EQ(LoadWall(dir.file(WALL_FILE_NAME).c_str(), records), WallLoad::Read);
  EXPECT_EQ(ReadWholeFile(dir.file(WALL_FILE_NAME)), file);
}

// An existing wall is never replaced by the defaults, even a short one; an
// empty file is treated as new.
TEST(WallFile, DefaultsOnlyIntoANewOrEmptyFile) {
  TempDir dir;
  const std::string path = dir.file(WALL_FILE_NAME);
  WallRecords records;
  WriteWholeFile(path, std::string("short wall", 11));
  EXPECT_EQ(LoadWall(path.c_str(), records), WallLoad::Read);
  EXPECT_STREQ(records[0], "short wall");
  EXPECT_STREQ(records[1], "");
  EXPECT_EQ(ReadWholeFile(path), std::string("short wall", 11));

  ASSERT_EQ(AddWallSaying(path.c_str(), "new one", records), 0);
  std::string file = ReadWholeFile(path);
  ASSERT_EQ(file.size(), 1420u);
  EXPECT_EQ(Record(file, 0), "new one");
  EXPECT_EQ(Record(file, 1), "short wall");
  EXPECT_EQ(Record(file, 2), "");

  WriteWholeFile(path, "");
  ASSERT_EQ(AddWallSaying(path.c_str(), "into an empty file", records), 0);
  file = ReadWholeFile(path);
  EXPECT_EQ(Record(file, 0), "into an empty file");
  EXPECT_EQ(Record(file, 1), WALL_DEFAULT_SAYINGS[0]);
  EXPECT_EQ(Record(file, 8), WALL_DEFAULT_SAYINGS[7]);
}

TEST(WallFile, RecordsWithoutANulStopAtSeventyBytes) {
  TempDir dir;
  const std::string path = dir.file(WALL_FILE_NAME);
  WriteWholeFile(path, std::string(WALL_FILE_SIZE, 'x'));
  WallRecords records;
  ASSERT_EQ(LoadWall(path.c_str(), records), WallLoad::Read);
  for (int i = 0; i < WALL_RECORDS; ++i) EXPECT_EQ(std::strlen(records[i]), 70u) << i;
}

TEST(WallFile, AnAdditionShiftsTheOldestOff) {
  TempDir dir;
  const std::string path = dir.file(WALL_FILE_NAME);
  std::string file;
  for (int i = 0; i < WALL_RECORDS; ++i) {
    std::string r = "saying " + std::to_string(i + 1);
    r.resize(WALL_RECORD_SIZE, '\0');
    file += r;
  }
  WriteWholeFile(path, file);
  WallRecords records;
  // 75 bytes typed are cut to 70.
  ASSERT_EQ(AddWallSaying(path.c_str(), std::string(75, 'n').c_str(), records), 0);
  file = ReadWholeFile(path);
  ASSERT_EQ(file.size(), 1420u);
  EXPECT_EQ(Record(file, 0), std::string(70, 'n'));
  for (int i = 1; i < WALL_RECORDS; ++i) EXPECT_EQ(Record(file, i), "saying " + std::to_string(i));
  EXPECT_EQ(std::string(records[1]), "saying 1");
}

TEST(WallFile, AFileThatCannotBeOpenedIsLeftAlone) {
  TempDir dir;
  const std::string path = dir.file(WALL_FILE_NAME);
  WallRecords records;
  // A directory in the file's place: nothing can be opened or created.
  ASSERT_EQ(mkdir(path.c_str(), 0700), 0);
  EXPECT_EQ(LoadWall(path.c_str(), records), WallLoad::NotCreated);
  EXPECT_STREQ(records[0], WALL_DEFAULT_SAYINGS[0]);
  EXPECT_EQ(AddWallSaying(path.c_str(), "lost", records), -2);
}

// A full disk (the write of the wall fails) while the wall is made or added
// to: no empty or partial wall is left, no temporary file either, and the
// next visit finds the default sayings.
TEST(WallFile, AFailedWriteLeavesTheWallWholeOrAsItWas) {
  TempDir dir;
  const std::string path = dir.file(WALL_FILE_NAME);
  WallRecords records;
  InjectIoFault(IoOp::kWrite, 1);
  EXPECT_EQ(LoadWall(path.c_str(), records), WallLoad::NotCreated);
  ASSERT_TRUE(IoFaultFired());
  EXPECT_STREQ(records[4], WALL_DEFAULT_SAYINGS[4]);  // shown all the same
  EXPECT_FALSE(std::filesystem::exists(path)) << "a wall that could not be written was left";

  InjectIoFault(IoOp::kWrite, 1);
  EXPECT_EQ(AddWallSaying(path.c_str(), "never stored", records), -1);
  ASSERT_TRUE(IoFaultFired());
  EXPECT_FALSE(std::filesystem::exists(path));
  ResetIoFaults();

  ASSERT_EQ(LoadWall(path.c_str(), records), WallLoad::Created);
  const std::string made = ReadWholeFile(path);
  ASSERT_EQ(made.size(), WALL_FILE_SIZE);
  EXPECT_EQ(Record(made, 7), WALL_DEFAULT_SAYINGS[7]);

  // A failed open is the read's; a failed write or rename the rewrite's.
  for (auto [op, result] : {std::pair{IoOp::kOpen, -2}, {IoOp::kWrite, -1}, {IoOp::kRename, -1}}) {
    InjectIoFault(op, 1);
    EXPECT_EQ(AddWallSaying(path.c_str(), "never stored", records), result);
    EXPECT_TRUE(IoFaultFired());
    ResetIoFaults();
    EXPECT_EQ(ReadWholeFile(path), made) << "op " << static_cast<int>(op);
  }
  size_t entries = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir.path())) entries += e.path() != path;
  EXPECT_EQ(entries, 0u) << "a temporary file was left";

  // A wall emptied by an older build's failed write shows the defaults again.
  WriteWholeFile(path, "");
  EXPECT_EQ(LoadWall(path.c_str(), records), WallLoad::Created);
  EXPECT_STREQ(records[5], WALL_DEFAULT_SAYINGS[5]);
  EXPECT_EQ(ReadWholeFile(path), made);
}

// Two nodes each add twenty sayings at the same time.  Nothing is lost: the
// wall ends with twenty sayings, and of each node's sayings the newest ones
// are all there (a lost update would leave a gap in one node's run).
TEST(WallFile, TwoNodesAddingAtOnceLoseNothing) {
  TempDir dir;
  const std::string path = dir.file(WALL_FILE_NAME);
  WallRecords records;
  ASSERT_EQ(LoadWall(path.c_str(), records), WallLoad::Created);

  // Each round both nodes are let go at the same instant: the round's pipe
  // closes.  They report each addition on `done`.
  constexpr int kRounds = 20;
  int go[kRounds][2];
  int done[2];
  for (auto& p : go) ASSERT_EQ(pipe(p), 0);
  ASSERT_EQ(pipe(done), 0);
  pid_t pids[2];
  for (int node = 0; node < 2; ++node) {
    pids[node] = fork();
    ASSERT_GE(pids[node], 0);
    if (pids[node] == 0) {
      WallRecords mine;
      for (int i = 0; i < kRounds; ++i) {
        close(go[i][1]);
        char c;
        if (read(go[i][0], &c, 1) != 0) _exit(3);
        std::string saying = std::string(node == 0 ? "A" : "B") + std::to_string(i + 1);
        if (AddWallSaying(path.c_str(), saying.c_str(), mine) != 0) _exit(1);
        if (write(done[1], "x", 1) != 1) _exit(4);
      }
      _exit(0);
    }
  }
  close(done[1]);
  for (int i = 0; i < kRounds; ++i) {
    close(go[i][0]);
    close(go[i][1]);
    char two[2];
    size_t got = 0;
    while (got < 2) {
      ssize_t n = read(done[0], two + got, 2 - got);
      if (n <= 0) break;
      got += static_cast<size_t>(n);
    }
    ASSERT_EQ(got, 2u) << "round " << i;
  }
  close(done[0]);
  for (pid_t pid : pids) {
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
  }

  std::string file = ReadWholeFile(path);
  ASSERT_EQ(file.size(), 1420u);
  std::set<std::string> seen;
  int newest_first[2] = {21, 21};
  for (int i = 0; i < WALL_RECORDS; ++i) {
    std::string r = Record(file, i);
    ASSERT_TRUE(r.size() >= 2 && (r[0] == 'A' || r[0] == 'B')) << "record " << i << ": " << r;
    EXPECT_TRUE(seen.insert(r).second) << r << " twice";
    int node = r[0] == 'A' ? 0 : 1;
    int n = std::stoi(r.substr(1));
    // Within a node the sayings run newest first, one after another.
    EXPECT_EQ(n, newest_first[node] - 1) << "record " << i << ": " << r;
    newest_first[node] = n;
  }
}

}  // namespace
