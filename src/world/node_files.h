// Names of the family's per-node exchange files in the module directory
// (KWO_IGMS.n, INCHAT.n, ACTION.n, ACTTEMP.n, CHAT.n).
#pragma once

#include <cstddef>

// Longest path built here, terminator included.
constexpr size_t NODE_PATH_MAX = 160;

// doorpath + name + decimal node number into `out`.  False when it does not fit.
bool NodeFilePath(char (&out)[NODE_PATH_MAX], const char* name, int node_number);
