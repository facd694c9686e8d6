// Writing the family presence file KWO_IGMS.n: one 63-byte record, created
// afresh when a caller enters the module on a node.
#include "world/presence_file.h"

#include <cstdio>
#include <cstring>

#include "host/share.h"

static_assert(PRESENCE_RECORD_SIZE == 21 + 40 + 2, "presence record is 63 bytes");

namespace {

void PutText(uint8_t* out, size_t size, const char* text) {
  std::memset(out, 0, size);
  size_t n = std::strlen(text);
  if (n > size - 1) n = size - 1;
  std::memcpy(out, text, n);
}

}  // namespace

void EncodePresence(const char* name, const char* place, int16_t account,
                    uint8_t out[PRESENCE_RECORD_SIZE]) {
  PutText(out, 21, name);
  PutText(out + 21, 40, place);
  uint16_t a = static_cast<uint16_t>(account);
  out[61] = static_cast<uint8_t>(a & 0xff);
  out[62] = static_cast<uint8_t>(a >> 8);
}

int WritePresenceFile(const char* path, const char* name, const char* place, int16_t account) {
  uint8_t record[PRESENCE_RECORD_SIZE];
  EncodePresence(name, place, account, record);
  std::remove(path);
  FILE* f = myopen(path, "wb", SH_MY_DENYRW);
  if (f == nullptr) return -1;
  bool ok = std::fwrite(record, 1, sizeof record, f) == sizeof record;
  ok = std::fclose(f) == 0 && ok;
  if (!ok) std::remove(path);
  return ok ? 0 : -1;
}
