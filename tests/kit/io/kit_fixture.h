// Test fixture for the kit's I/O: the caller's line becomes two pipes, so a
// test types keys into one and reads what the kit sent from the other.
#pragma once

#include "common/pipe_line.h"
#include "kit/od.h"

// An ANSI caller at 38400 baud on the CP437 wire.
class KitIo : public PipeLineTest {
 protected:
  void SetUp() override {
    od_control = OdControl{};
    od_control.user_ansi = true;
    od_control.baud = 38400;
    od_control.od_charset = OdCharset::Cp437;
    OpenLine();
  }
};
