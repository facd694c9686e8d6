// Formatted lines for the kit's log from the record code, and the paths of
// the record files the file selectors name.
#pragma once

#include <cstdint>
#include <string>

// Formats one line and hands it to od_log_write.
void host_log(const char* format, ...) __attribute__((format(printf, 1, 2)));

// `dir` with a trailing '/' added when it has none (an empty dir stays empty).
std::string dir_prefix(const char* dir);

// The module directory and the host game directory as path prefixes.
std::string module_dir();
std::string host_dir();
