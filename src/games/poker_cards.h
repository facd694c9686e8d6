// The card pictures of the poker table: an 11x7 double-lined box with the
// face drawn in the suit's colour.
#pragma once

// Draws card `card` ((suit - 1) * 13 + rank) with its top left corner at
// (column, row).
void DisplayCard(int column, int row, int card);
