// Reading and writing CURRENT.DAY, the family's day counter, so that a
// stale copy in memory never overwrites the day in the file.
#include "host/day_file.h"

#include <cstdint>
#include <cstdio>
#include <string>

#include <unistd.h>

#include "host/host_log.h"
#include "host/io_seam.h"
#include "host/report.h"
#include "host/share.h"
#include "kit/od.h"
#include "host/state.h"

namespace {

std::string day_path() { return module_dir() + "CURRENT.DAY"; }

// False when the file holds fewer than two bytes or the read fails.
bool read_day(FILE* f, int16_t& day) {
  uint8_t b[2];
  if (io_pread(fileno(f), b, 2, 0) != 2) return false;
  // Low byte first: bytes 0x2C and 0x01 give day 300.
  day = static_cast<int16_t>(static_cast<uint16_t>(b[0] | (b[1] << 8)));
  return true;
}

}  // namespace

void read_current_day() {
  const std::string path = day_path();
  // The deny-write share keeps a writer from changing the day while it is read.
  SharedFile f(gopen(path.c_str(), 0, SH_DENYWR));
  if (!f) {
    currentday = 0;
    return;
  }
  int16_t day;
  if (read_day(f.get(), day)) currentday = day;
}

void write_current_day() {
  const std::string path = day_path();
  // The exclusive share makes the check and the write below one step, so no other node writes in
  // between.
  SharedFile f(gopen(path.c_str(), 0, SH_DENYRW));
  if (!f) {
    ReportOpenError(OpenReport::kCurrentDayAndLog, path);
    return;
  }
  int16_t day;
  // A day already on disk wins and is adopted rather than overwritten.
  if (read_day(f.get(), day)) {
    currentday = day;
    return;
  }
  const uint16_t u = static_cast<uint16_t>(currentday);
  // The same little-endian layout that read_day decodes.
  const uint8_t b[2] = {static_cast<uint8_t>(u), static_cast<uint8_t>(u >> 8)};
  if (io_pwrite(fileno(f.get()), b, 2, 0) != 2)
    host_log("ERROR Writing: %s", path.c_str());
}
