// Reading what a program sent through the terminal: its output without the
// escape sequences, and counts of a text in it.
#pragma once

#include <string>

// `raw` without CSI escape sequences, so texts can be looked for across
// colour changes.
std::string WithoutEscapes(const std::string& raw);

// How often `what` occurs in `text`.
int CountOf(const std::string& text, const std::string& what);
