// The caller's line for in-process tests of the kit and the code above it:
// two pipes, one the test types keys into, the other it reads what was sent
// from.  Header-only: it needs the kit alone.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "kit/od.h"
#include "kit/output.h"
#include "kit/shadow.h"
#include "kit/wire.h"

class PipeLineTest : public ::testing::Test {
 protected:
  // Puts the kit on a fresh pair of pipes, its screen shadow blank and no
  // key waiting; `out_room` (when not 0) is how many bytes the output pipe
  // holds before the kit's writes would wait.  A fixture sets od_control
  // before or after, as it likes.
  void OpenLine(int out_room = 0) {
    ASSERT_EQ(pipe(keys_), 0);
    ASSERT_EQ(pipe(out_), 0);
    fcntl(out_[0], F_SETFL, O_NONBLOCK);
    if (out_room != 0) fcntl(out_[1], F_SETPIPE_SZ, out_room);
    wire_use_fds(keys_[0], out_[1]);
    shadow_reset(kit_shadow());
    od_clear_keybuffer();
  }

  void TearDown() override {
    wire_use_fds(0, 1);
    for (int fd : {keys_[0], keys_[1], out_[0], out_[1]})
      if (fd >= 0) close(fd);
  }

  // Types keys as the caller.
  void type(const std::string& keys) {
    ASSERT_EQ(write(keys_[1], keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
  }

  // Everything the kit sent since the last call.
  std::string sent() {
    kit_flush();
    std::string all;
    char buf[4096];
    ssize_t n;
    while ((n = read(out_[0], buf, sizeof buf)) > 0) all.append(buf, static_cast<size_t>(n));
    return all;
  }

  int keys_[2] = {-1, -1};
  int out_[2] = {-1, -1};
};
