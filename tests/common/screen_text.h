// Reading what a program sent through the terminal: its output without the
// escape sequences, counts of a text in it, and cells of its screen.
#pragma once

#include <string>

class Terminal;

// `raw` without CSI escape sequences, so texts can be looked for across
// colour changes.
std::string WithoutEscapes(const std::string& raw);

// How often `what` occurs in `text`.
int CountOf(const std::string& text, const std::string& what);

// `count` cells of screen row `row` from column `col` on (both 1-based), as
// UTF-8.
std::string Cells(const Terminal& t, int row, int col, int count);
