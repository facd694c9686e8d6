// The caller's session of a test driver: the small programs the terminal
// tests run in a pty to play one routine of the module on a board directory.
#pragma once

// Fills the kit's control block for a driver named `name` on the board
// directory `dir` (no trailing '/'): the module and the host files there, the
// log `dir`/`log`, a local caller "Test Caller" with an hour left, no drop file,
// screens cleared before each, ANSI unless `ansi` is false.  The driver sets
// what else it needs (exit hook, node, settings), then calls od_init().
void PrepareDriverSession(const char* dir, const char* name, const char* log, bool ansi);
