// The family's day counter file CURRENT.DAY in the module directory: one
// little-endian 16-bit value, mirrored in the global `currentday`.
#pragma once

// Refreshes `currentday` from the file.  When the file cannot be opened
// `currentday` becomes 0; a file shorter than two bytes leaves it unchanged.
void read_current_day();

// Makes sure the file holds a day.  Under the exclusive lock, a day already
// in the file is kept and adopted into `currentday` (nothing in the module
// advances the day, so the file is never older than our copy); only a
// missing or short file gets `currentday` written.  Reports open failures.
void write_current_day();
