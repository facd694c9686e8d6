// Shared pieces of the through-the-terminal kit tests: a temporary directory
// per test, starting the kit demo in a pty, whole-screen snapshots and names
// for parameterised cases (common/case_name.h).
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <string>
#include <vector>

#include "common/case_name.h"
#include "common/temp_dir.h"
#include "common/terminal.h"

// A fresh temporary directory for one test (removed afterwards) and the kit
// demo started in it.
class KitEnv {
 public:
  std::string path(const std::string& name) const { return dir_.file(name); }
  void write_file(const std::string& name, const std::string& content) const {
    WriteWholeFile(path(name), content);
  }
  // The file's bytes; "<missing>" when it does not exist.
  std::string read_file(const std::string& name) const { return ReadWholeFile(path(name)); }

  // Starts the kit demo in this directory: `args` follow the program name.
  // Its caller is remote, so the wire carries CP437 unless the test
  // configures otherwise (`cp437_wire` false reads UTF-8).
  std::unique_ptr<Terminal> start(const std::vector<std::string>& args,
                                  const std::vector<std::string>& env = {},
                                  bool cp437_wire = true) const;

 private:
  TempDir dir_;
};

// Rows `first`..`last` of the screen (all 25 by default), every cell with
// its attribute.
struct Snapshot {
  int first = 1, last = 0;
  std::vector<TermCell> cells;
};
Snapshot snapshot(const Terminal& t, int first = 1, int last = 25);

// The first differences between two snapshots ("" when equal), as
// "row,col: 'a'/07 vs 'b'/1F" lines.
std::string snapshot_diff(const Snapshot& want, const Snapshot& got);

// The first screen row (1-based) whose text starts with `prefix`; 0 if none.
int find_row(const Terminal& t, const std::string& prefix);
