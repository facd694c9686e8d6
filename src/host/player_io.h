// Reading and writing character records in the host player file, the
// non-player file and the inter-board files, with their side files.
#pragma once

#include <cstdint>

#include "host/player_record.h"

// Fills `record` from the file chosen by `selector` (0 host PLAYER.DAT, 1
// NPC.DAT, other values the inter-board files).  -1 when the record cannot be
// reached or the description file cannot be opened; 0 otherwise.
int16_t GetPlayerInfo(PlayerRecord& record, int16_t account, int16_t selector);

// Writes `record` back to the file chosen by `selector`, with its side file.
void WritePlayerInfo(PlayerRecord& record, int16_t account, int16_t selector);

// `text` without colour codes (a backquote and the character after it), in a
// shared static buffer valid until the next call.
char* strip(const char* text);

// Non-zero when `pattern` occurs in `text`, compared without regard to case.
int g_strstr(const char* text, const char* pattern);
