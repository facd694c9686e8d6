// The shared world's test board: four nodes, other callers' presence and chat
// files, readers for the queues, and a child that plays a live caller.
#include "world_fixture.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

#include "host/settings.h"
#include "host/state.h"
#include "world/presence_file.h"
#include "world/state.h"

// Each test starts from reset settings on a four-node board with the caller on node 1. Grimjaw
// (account 0) and Ann (account 1) are written to PLAYER.DAT in that order, so each record's
// position matches its account.
void WorldTest::SetUp() {
  HostTest::SetUp();
  ResetSettings();
  EditSettings().nodes = 4;
  od_control.od_node = 1;
  player = MakeCharacter("Grimjaw", "Walter Brenner", 1);
  player.account = 0;
  opponent = MakeCharacter("Ann", "Ann Lee", 2);
  opponent.account = 1;
  WriteHostFile(host_path("PLAYER.DAT"), {player, opponent});
}

void WorldTest::TearDown() {
  ReleasePresenceFile();
  ResetSettings();
  HostTest::TearDown();
}

void WorldTest::Present(int n, const char* name, int16_t account, const char* place) {
  uint8_t record[PRESENCE_RECORD_SIZE];
  EncodePresence(name, place, account, record);
  WriteFile(NodeFile("KWO_IGMS.", n), std::vector<uint8_t>(record, record + sizeof record));
}

void WorldTest::InKordrum(int n, const char* handle) {
  // The 21-byte record starts zeroed, and the handle is copied without its terminator, so the
  // bytes after it stay zero.
  std::vector<uint8_t> record(21, 0);
  std::memcpy(record.data(), handle, std::strlen(handle));
  WriteFile(NodeFile("INCHAT.", n), record);
}

std::vector<ActionRecord> WorldTest::Queue(int n) {
  std::vector<uint8_t> bytes = ReadFile(NodeFile("ACTION.", n));
  // Only whole records are decoded; the division drops a trailing partial record, so 250 bytes
  // with 100-byte records would give 2.
  std::vector<ActionRecord> out(bytes.size() / ACTION_RECORD_SIZE);
  for (size_t i = 0; i < out.size(); ++i) DecodeAction(&bytes[i * ACTION_RECORD_SIZE], out[i]);
  return out;
}

std::vector<std::string> WorldTest::ChatLines(int n) {
  std::vector<uint8_t> bytes = ReadFile(NodeFile("CHAT.", n));
  std::vector<std::string> out;
  // The file is read as 120-byte lines, each cut at its first NUL; a trailing chunk shorter than
  // 120 bytes is dropped.
  for (size_t at = 0; at + 120 <= bytes.size(); at += 120)
    out.emplace_back(reinterpret_cast<const char*>(&bytes[at]), strnlen(reinterpret_cast<const char*>(&bytes[at]), 120));
  return out;
}

LiveCaller::LiveCaller(const std::string& path, const char* name, int16_t account) {
  int ready[2];
  if (pipe(ready) != 0) return;
  pid_ = fork();
  // The child writes the presence file and then pauses forever, so it holds the file the way a
  // live visit would until Kill.
  if (pid_ == 0) {
    close(ready[0]);
    char ok = WritePresenceFile(path.c_str(), name, PROGRAM_NAME, account) == 0 ? '1' : '0';
    if (write(ready[1], &ok, 1) != 1) _exit(1);
    for (;;) pause();
  }
  close(ready[1]);
  char ok = 0;
  // The parent blocks until the child reports through the pipe, so the presence file exists when
  // the constructor returns; a failed read or a '0' ends the child.
  if (read(ready[0], &ok, 1) != 1 || ok != '1') Kill();
  close(ready[0]);
}

LiveCaller::~LiveCaller() { Kill(); }

void LiveCaller::Kill() {
  // A failed fork leaves pid_ at -1, and so does an earlier Kill, so a second call, such as the
  // one from the destructor, does nothing.
  if (pid_ <= 0) return;
  kill(pid_, SIGKILL);
  // Reaping the child keeps it from lingering as a zombie after SIGKILL.
  waitpid(pid_, nullptr, 0);
  pid_ = -1;
}
