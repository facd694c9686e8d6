// GetData: a random entry from a scrambled text file of the module directory,
// offered to the family's modules.
#pragma once

#include <cstdint>

// Picks entry k (random, 0..entries-1) of `lines_per_entry` lines from the
// scrambled text file doorpath + file_name and restores its first one or two
// lines into the buffers (each at least 256 bytes).  1, or 0 when the file
// cannot be opened.
int16_t GetData(const char* file_name, char* first_line, char* second_line,
                int16_t lines_per_entry, int16_t entries);
