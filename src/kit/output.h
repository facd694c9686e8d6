// The one path by which the kit sends bytes to the caller: the shadow screen
// sees them first, then the wire (with CP437 to UTF-8 translation when asked).
#pragma once

#include <cstddef>

// Sends CP437 bytes: fed to the shadow screen, then written to the caller.
void kit_send(const char* bytes, size_t n);
inline void kit_send(const char* text);

// Writes to the caller only (RIP scripts, raw bytes the shadow must not see).
void kit_send_raw(const char* bytes, size_t n);

// Switches the attribute: sends the SGR sequence for ANSI/RIP callers and
// nothing for plain callers; the shadow follows either way.
void kit_set_attr(unsigned char attr);

// Flushes pending output to the caller.
void kit_flush();

// True when the caller can be sent ANSI sequences (ANSI or RIP mode).
bool kit_has_ansi();

#include <cstring>
inline void kit_send(const char* text) { kit_send(text, std::strlen(text)); }
