// Test scaffolding for the host records: a private board directory per test,
// captured caller output and log, file helpers and a lock-holding child process.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/temp_dir.h"
#include "host/player_record.h"
#include "host/report.h"

// Each test gets a fresh directory holding host/ (the host game directory,
// od_control.info_path) and module/ (doorpath), a log file, and clean globals.
class HostTest : public ::testing::Test {
 public:
  std::string host_path(const std::string& name) const { return root_ + "/host/" + name; }
  std::string module_path(const std::string& name) const { return root_ + "/module/" + name; }

 protected:
  void SetUp() override;
  void TearDown() override;

  // Caller output since the last call (plain terminal: colour names vanish).
  std::string TakeOutput();
  // The log file's text so far.
  std::string LogText() const;
  // The open failures reported since the last call: the fixture installs a
  // reporter that collects them instead of showing and logging them.
  std::vector<HostReport> TakeReports();

  std::string root_;

 private:
  std::unique_ptr<TempDir> temp_;
  int saved_stdout_ = -1;
  std::string capture_path_;
  size_t captured_ = 0;
};

inline bool operator==(const HostReport& a, const HostReport& b) {
  return a.kind == b.kind && a.path == b.path;
}
inline void PrintTo(const HostReport& r, std::ostream* os) {
  *os << "{" << static_cast<int>(r.kind) << ", " << r.path << "}";
}

// A character with a value in every field, distinct per `seed`.
PlayerRecord MakeCharacter(const char* raw_name, const char* real_name, int seed);

// Files as bytes.
std::vector<uint8_t> ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes);
bool Exists(const std::string& path);

// `records` one after another in the 236-byte host form, and in the 720-byte
// inventory form.
std::vector<uint8_t> HostFileBytes(const std::vector<PlayerRecord>& records);
std::vector<uint8_t> InventoryFileBytes(const std::vector<PlayerRecord>& records);
// Writes HostFileBytes(records) to `path`.
void WriteHostFile(const std::string& path, const std::vector<PlayerRecord>& records);

// A child process that holds a whole-file OFD lock on a path.
class LockHolder {
 public:
  // Starts the child and returns once it holds the lock (F_RDLCK or F_WRLCK).
  // With release_after_ms >= 0 the child lets go by itself after that time.
  LockHolder(const std::string& path, short lock_type, int release_after_ms = -1);
  ~LockHolder();
  LockHolder(const LockHolder&) = delete;
  LockHolder& operator=(const LockHolder&) = delete;

  // Tells the child to release the lock and waits until it has.
  void Release();
  // Tells the child to rename path + ".new" over the path, then release.
  void ReplaceAndRelease();
  // Tells the child to rename path + ".new" over the path and to keep its
  // lock on the old file until Release.
  void ReplaceAndHold();

 private:
  void Command(char c);
  int pid_ = -1;
  int to_child_ = -1;
  int from_child_ = -1;
};
