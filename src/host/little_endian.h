// Field-by-field little-endian encoding for the fixed records of the module's
// files: a writer and a reader that walk a byte buffer with a cursor.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

// Writes numbers and NUL-padded texts into a buffer, advancing `p`.
struct ByteWriter {
  uint8_t* p;
  void u8(uint8_t v) { *p++ = v; }
  void i16(int16_t v) {
    const uint16_t u = static_cast<uint16_t>(v);
    *p++ = static_cast<uint8_t>(u);
    *p++ = static_cast<uint8_t>(u >> 8);
  }
  void i32(int32_t v) {
    const uint32_t u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i) *p++ = static_cast<uint8_t>(u >> (8 * i));
  }
  // The text (at most `width` bytes of it), then zero bytes up to `width`.
  void text(const char* s, size_t width) {
    const size_t len = strnlen(s, width);
    std::memcpy(p, s, len);
    std::memset(p + len, 0, width - len);
    p += width;
  }
};

// Reads numbers and texts from a buffer, advancing `p`.
struct ByteReader {
  const uint8_t* p;
  uint8_t u8() { return *p++; }
  int16_t i16() {
    const int16_t v = static_cast<int16_t>(static_cast<uint16_t>(p[0] | (p[1] << 8)));
    p += 2;
    return v;
  }
  int32_t i32() {
    uint32_t u = 0;
    for (int i = 0; i < 4; ++i) u |= static_cast<uint32_t>(p[i]) << (8 * i);
    p += 4;
    return static_cast<int32_t>(u);
  }
  // `width` bytes into `s` (which holds `width`), NUL-terminated within it.
  void text(char* s, size_t width) {
    std::memcpy(s, p, width);
    s[width - 1] = '\0';
    p += width;
  }
};
