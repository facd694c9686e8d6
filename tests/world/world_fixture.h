// Test scaffolding for the shared world: a board with four nodes, presence and
// Kordrum files for other nodes, queue readers and a child process that plays
// a live caller of this module on a node.
#pragma once

#include <string>
#include <vector>

#include "host/host_fixture.h"
#include "world/action_record.h"

class WorldTest : public HostTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // KWO_IGMS.n for a caller of another module of the family (the plain rule:
  // the file alone says somebody is there).
  void Present(int n, const char* name, int16_t account, const char* place = "The Kordrum");
  // INCHAT.n with a handle.
  void InKordrum(int n, const char* handle);
  // Whole records of ACTION.n (or CHAT.n as three lines each).
  std::vector<ActionRecord> Queue(int n);
  std::vector<std::string> ChatLines(int n);
  std::string NodeFile(const char* name, int n) { return module_path(name + std::to_string(n)); }
};

// A child process holding the presence file of node `n` as a live visit of
// this module does; Kill() ends it the hard way (SIGKILL, no exit sequence).
class LiveCaller {
 public:
  LiveCaller(const std::string& path, const char* name, int16_t account);
  ~LiveCaller();
  void Kill();

 private:
  int pid_ = -1;
};
