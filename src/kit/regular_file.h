// Opening a file of the board for reading without ever blocking: a FIFO, a
// device or a directory in its place is refused, not waited on.
#pragma once

#include <cstdio>

// Opens `path` read-only ("rb") when it names a regular file; null otherwise
// (errno ENXIO for a FIFO, device or socket, EISDIR for a directory).  The
// open itself never blocks.
std::FILE* kit_open_regular(const char* path);
