// The caller connection: buffered CP437 output to stdout (UTF-8 on a local
// UTF-8 console), raw-mode key input from stdin, and carrier-loss detection.
#pragma once

#include <cstddef>
#include <cstdint>

// Decides the character translation from od_control.od_charset, the output
// descriptor and the locale; called by od_init after the configuration file
// was read (and lazily by the first write before that).
void wire_configure();

// Puts the input terminal into raw mode when it is a tty; wire_restore_terminal
// puts back the settings found.  Both may be called any number of times; the
// restore is async-signal-safe.
void wire_raw_mode();
void wire_restore_terminal();

// Queues CP437 bytes for the caller.  After carrier loss the bytes are dropped.
void wire_write(const char* bytes, size_t n);
// Writes out everything queued.  A write error marks the carrier as lost.
void wire_flush();

// Reads the keys waiting on stdin without blocking (at most `max` bytes, in
// CP437).  Returns the count; 0 when nothing waits.  End of input, EIO or a
// hang-up marks the carrier as lost.
size_t wire_read(unsigned char* out, size_t max);

// Flushes, then waits up to `ms` milliseconds (ms < 0: without limit) for
// stdin to become readable or for wire_wake().  True when stdin is readable
// (or hung up: the next wire_read reports it).
bool wire_wait(int ms);

// Also ends wire_wait when `fd` becomes readable (-1: no such descriptor):
// `drain` (may be null) reads what is pending and tells whether the wake
// matters; then wire_take_extra_wake reports it once.
void wire_set_extra_fd(int fd, bool (*drain)(int fd));
bool wire_take_extra_wake();

// Wakes a wire_wait in progress.  Async-signal-safe.
void wire_wake();

// The visit is ending (hang-up signal): from now on a write the caller's side
// does not take is given up and the line counted as lost, so a stuck line
// cannot hold the exit back.  Async-signal-safe.
void wire_abandon();

// True once the caller's line was found dead (EOF, EIO, hang-up, write error).
bool wire_carrier_lost();

// True when output is translated from CP437 to UTF-8.
bool wire_translating();

// Unicode code point shown for CP437 byte `ch` (the glyph, also for the
// control bytes that have one).
uint32_t cp437_to_unicode(unsigned char ch);
// CP437 byte 0x80-0xFF for a code point, or 0 when there is none.
unsigned char unicode_to_cp437(uint32_t cp);

// Test hook: use `in_fd`/`out_fd` in place of stdin/stdout and forget the
// carrier state, pending bytes and translation decision.
void wire_use_fds(int in_fd, int out_fd);
