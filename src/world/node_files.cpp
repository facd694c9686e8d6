// Per-node exchange file names: doorpath, the file's name and the node number,
// the same text for the own node and for the others.
#include "world/node_files.h"

#include <cstdio>

#include "host/state.h"

bool NodeFilePath(char (&out)[NODE_PATH_MAX], const char* name, int node_number) {
  int n = std::snprintf(out, sizeof out, "%s%s%d", doorpath, name, node_number);
  return n > 0 && static_cast<size_t>(n) < sizeof out;
}
