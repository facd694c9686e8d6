// Shared pieces of the through-the-terminal kit tests: a temporary directory
// per test, starting the kit demo in a pty, and whole-screen snapshots.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "harness/terminal.h"

// A fresh temporary directory for one test, removed afterwards.
class KitEnv {
 public:
  KitEnv();
  ~KitEnv();
  KitEnv(const KitEnv&) = delete;
  KitEnv& operator=(const KitEnv&) = delete;

  const std::string& dir() const { return dir_; }
  std::string path(const std::string& name) const { return dir_ + "/" + name; }
  void write_file(const std::string& name, const std::string& content) const;
  // The file's bytes; empty when it does not exist.
  std::string read_file(const std::string& name) const;

  // Starts the kit demo in this directory: `args` follow the program name.
  std::unique_ptr<Terminal> start(const std::vector<std::string>& args,
                                  const std::vector<std::string>& env = {},
                                  bool cp437_wire = false) const;

 private:
  std::string dir_;
};

// Rows `first`..`last` of the screen, every cell with its attribute.
struct Snapshot {
  int first = 1, last = 0;
  std::vector<TermCell> cells;
};
Snapshot snapshot(const Terminal& t, int first = 1, int last = 24);

// The first differences between two snapshots ("" when equal), as
// "row,col: 'a'/07 vs 'b'/1F" lines.
std::string snapshot_diff(const Snapshot& want, const Snapshot& got);

// The first screen row (1-based) whose text starts with `prefix`; 0 if none.
int find_row(const Terminal& t, const std::string& prefix);
