// Test fixture for the kit's I/O: the caller's line becomes two pipes, so a
// test types keys into one and reads what the kit sent from the other.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "kit/od.h"
#include "kit/output.h"
#include "kit/shadow.h"
#include "kit/wire.h"

class KitIo : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(pipe(keys_), 0);
    ASSERT_EQ(pipe(out_), 0);
    fcntl(out_[0], F_SETFL, O_NONBLOCK);
    od_control = OdControl{};
    od_control.user_ansi = true;
    od_control.baud = 38400;
    od_control.od_charset = OdCharset::Cp437;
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
