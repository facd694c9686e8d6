// The small dialogues every place uses: the one-key prompt box, the one-line
// text prompt and the amount prompt (which only reads the number).
#include <strings.h>

#include <cstdlib>
#include <cstring>

#include "kit/od.h"
#include "ui/menus.h"

namespace {

constexpr int kBoxLeft = 5, kBoxRight = 75, kTextCol = 7;
constexpr unsigned char kBorderColour = 9, kTitleColour = 11, kInsideColour = 0;
constexpr int kTextAttr = 3;
constexpr int kAmountDigits = 9;  // at most 999999999: always fits in 32 bits

bool WithGraphics() { return od_control.user_ansi || od_control.user_rip; }

// First row of the prompt windows: rows 10 to 13, or 20 to 23 lower down.
int BoxTop(int lower) { return lower ? 20 : 10; }

// Opens a prompt window and prints text1 on its first inside row, text2 (when
// given) on the second.  The texts come from the callers and may carry names.
void* OpenBox(const char* title, const char* text1, const char* text2, int lower) {
  const int top = BoxTop(lower);
  void* window = od_window_create(kBoxLeft, top, kBoxRight, top + 3, title, kBorderColour,
                                  kTitleColour, kInsideColour, 0);
  od_set_attrib(kTextAttr);
  od_set_cursor(top + 1, kTextCol);
  od_print_text(text1);
  if (text2 != nullptr) {
    od_set_cursor(top + 2, kTextCol);
    od_print_text(text2);
  }
  return window;
}

void CloseBox(void* window) {
  if (window != nullptr) od_window_remove(window);
}

// Plain callers: the texts where the cursor is, one to a line.
void PrintPlain(const char* text1, const char* text2) {
  od_print_text(text1);
  if (text2 != nullptr) {
    od_printf("\n\r");
    od_print_text(text2);
  }
}

bool IsAny(const char* choices) { return strcasecmp(choices, "ANY") == 0; }

}  // namespace

char PromptBox(const char* text1, const char* text2, const char* choices, int lower) {
  const bool any = IsAny(choices);
  char key = 0;
  if (WithGraphics()) {
    void* window = OpenBox("Make your choice", text1, text2, lower);
    if (any) {
      key = GetMenu();
    } else {
      do {
        key = GetMenu();
      } while (key == '\0' || std::strchr(choices, key) == nullptr);
    }
    CloseBox(window);
    return key;
  }
  unsigned char saved[OD_SCREEN_BUFFER_SIZE];
  od_save_screen(saved);
  PrintPlain(text1, text2);
  key = any ? od_get_key(true) : od_get_answer(choices);
  od_restore_screen(saved);
  return key;
}

void PromptString(const char* text1, char* buffer, int length, unsigned char low,
                  unsigned char high, int lower) {
  if (WithGraphics()) {
    void* window = OpenBox("Answer", text1, nullptr, lower);
    od_set_cursor(BoxTop(lower) + 2, kTextCol);
    od_input_str(buffer, length, low, high);
    CloseBox(window);
    return;
  }
  unsigned char saved[OD_SCREEN_BUFFER_SIZE];
  od_save_screen(saved);
  PrintPlain(text1, nullptr);
  od_printf("\n\r");
  od_input_str(buffer, length, low, high);
  od_restore_screen(saved);
}

int32_t ReadAmount(const char* text1, const char* text2) {
  char typed[kAmountDigits + 1] = {};
  if (WithGraphics()) {
    void* window = OpenBox("Enter an Amount", text1, text2, 0);
    od_input_str(typed, kAmountDigits, '0', '9');
    CloseBox(window);
  } else {
    unsigned char saved[OD_SCREEN_BUFFER_SIZE];
    od_save_screen(saved);
    PrintPlain(text1, text2);
    od_input_str(typed, kAmountDigits, '0', '9');
    od_restore_screen(saved);
  }
  return static_cast<int32_t>(std::atol(typed));
}
