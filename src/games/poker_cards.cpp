// The faces of the cards: five rows of corner, middle and corner for every
// rank, with the suit's pip and the court cards' drawing characters.
#include "games/poker_cards.h"

#include <cassert>
#include <cstring>

#include "games/poker_rules.h"
#include "kit/od.h"

namespace {

// Each row: the left corner, the three middle characters, the right corner;
// 'P' is the pip and '.' a blank.  Court cards use CP437 drawing characters.
const char* const kFaces[13][5] = {
    {"2.P..", "P....", ".....", "....P", "..P.2"},
    {"3.P..", "P....", "..P..", "....P", "..P.3"},
    {"4P.P.", "P....", ".....", "....P", ".P.P4"},
    {"5P.P.", "P....", "..P..", "....P", ".P.P5"},
    {"6P.P.", "P....", ".P.P.", "....P", ".P.P6"},
    {"7P.P.", "P.P..", ".P.P.", "....P", ".P.P7"},
    {"8P.P.", "P.P..", ".P.P.", "..P.P", ".P.P8"},
    {"9P.P.", "PP.P.", "..P..", ".P.PP", ".P.P9"},
    {"1P.P.", "0P.P.", "PP.PP", ".P.P1", ".P.P0"},
    {"J....", "P..\xD1.", "...\xB3.", ".\xD4\xCD\xBEP", "....J"},
    {"Q....", "P\xD5\xCD\xB8.", ".\xB3.\xB3.", ".\xD4\xCD\xB5P", "....Q"},
    {"K....", "P\xB3\xD5\xBE.", ".\xC6\xB5..", ".\xB3\xD4\xB8P", "....K"},
    {"A....", "P....", "..P..", "....P", "....A"},
};

constexpr char kPips[5] = {0, 3, 5, 4, 6};  // hearts, clubs, diamonds, spades

void FaceChar(char c, char pip) {
  if (c == 'P') {
    od_putch(pip);
  } else if (c == '.') {
    od_putch(' ');
  } else {
    od_putch(c);
  }
}

}  // namespace

void DisplayCard(int column, int row, int card) {
  int16_t rank, suit;
  CardOf(card, &rank, &suit);
  char saved_box[sizeof od_control.od_box_chars];
  std::memcpy(saved_box, od_control.od_box_chars, sizeof saved_box);
  static const char kDouble[8] = {'\xC9', '\xCD', '\xBB', '\xBA', '\xC8', '\xBC', '\xCD', '\xBA'};
  std::memcpy(od_control.od_box_chars, kDouble, sizeof kDouble);
  od_set_color(D_CYAN, D_BLACK);
  od_draw_box(column, row, column + 10, row + 6);
  std::memcpy(od_control.od_box_chars, saved_box, sizeof saved_box);

  // The face fills the whole 9-column inside, a white margin on each side of
  // its seven characters: the box leaves its inside as it was, and the hand is
  // fanned, so the card or felt beneath would show through otherwise.
  const bool red = suit == 1 || suit == 3;
  const int colour = red ? 0x74 : 0x70;  // red or black on white
  const char pip = kPips[suit];
  for (int line = 0; line < 5; ++line) {
    const char* face = kFaces[rank - 1][line];
    assert(std::strlen(face) == 5);
    od_set_cursor(row + 1 + line, column + 1);
    od_set_attrib(colour);
    od_putch(' ');
    FaceChar(face[0], pip);
    od_printf("`bright black on white`%c", 179);
    od_set_attrib(colour);
    for (int i = 1; i <= 3; ++i) FaceChar(face[i], pip);
    od_printf("`bright black on white`%c", 179);
    od_set_attrib(colour);
    FaceChar(face[4], pip);
    od_putch(' ');
  }
}
