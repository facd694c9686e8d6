// The board the host game stand-in makes (make-board) in a temporary
// directory, for the tests that run the stand-ins on it, and the command
// lines they run.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <memory>
#include <string>

#include "common/temp_dir.h"

// Runs a command line; its standard output, and its exit code in `code`
// (-1 when it did not exit) when given.
inline std::string CommandOutput(const std::string& command, int* code = nullptr) {
  std::string out;
  FILE* p = popen(command.c_str(), "r");
  if (p == nullptr) return out;
  char buffer[512];
  for (size_t n; (n = fread(buffer, 1, sizeof buffer, p)) > 0;) out.append(buffer, n);
  int status = pclose(p);
  if (code != nullptr) *code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return out;
}

class MadeBoard : public ::testing::Test {
 protected:
  void SetUp() override {
    temp_ = std::make_unique<TempDir>();
    dir_ = temp_->path();
    int code = -1;
    const std::string said = CommandOutput(std::string(HOSTGAME) + " make-board " + dir_ + " 2>&1", &code);
    ASSERT_EQ(code, 0) << said;
    host_ = dir_ + "/yolm/";
    module_ = host_ + "qelvara/";
  }

  std::unique_ptr<TempDir> temp_;
  // The board's directory, the host game's under it and the module's under
  // that ("/yolm/", "/yolm/qelvara/").
  std::string dir_, host_, module_;
};
