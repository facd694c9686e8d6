// Kit demonstration program run by the through-the-terminal tests and the
// benchmarks: each scenario exercises one part of the door kit on a real pty.
//
//   kitdemo [options] <scenario> [args]
//   options: --plain            caller without ANSI
//            --config FILE      configuration file for od_init
//            --hook FILE        the before-exit hook appends "hook" to FILE
//            --hook-exits       the hook calls od_exit itself (re-entry)
//            --stdin FILE       read the caller's keys from FILE (then EOF)
//            --local            a local visit (speed 0) instead of a caller at 38400
//   The log is kitdemo.log in the working directory.
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "kit/od.h"

namespace {

const char* g_hook_file = nullptr;
bool g_hook_exits = false;
std::vector<std::string> g_config_lines;

void before_exit() {
  if (g_hook_file) {
    int fd = open(g_hook_file, O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (fd >= 0) {
      const char line[] = "hook\n";
      ssize_t ignored = write(fd, line, sizeof line - 1);
      (void)ignored;
      close(fd);
    }
  }
  if (g_hook_exits) od_exit(3, false);  // must not run the hook again
}

void config_keyword(char* keyword, char* value) {
  g_config_lines.push_back(std::string(keyword) + "=" + value);
}

void copy(char* dst, size_t size, const char* src) { snprintf(dst, size, "%s", src); }

int usage() {
  fprintf(stderr, "usage: kitdemo [options] <scenario> [args]\n");
  return 2;
}

// A table of colour names, one per row: the name in grey, then a sample
// "XXXX" in that colour (columns 31-34).
void scenario_colours() {
#define COLOUR_ROW(words) od_printf("`grey`%-30s`" words "`XXXX`grey`\n\r", words)
  od_clr_scr();
  COLOUR_ROW("bright green");
  COLOUR_ROW("dark green");
  COLOUR_ROW("green");
  COLOUR_ROW("BRIGHT CYAN");
  COLOUR_ROW("Bright Red Flashing");
  COLOUR_ROW("bright flashing red");
  COLOUR_ROW("red on white");
  COLOUR_ROW("bright white on blue");
  COLOUR_ROW("bright cyan on blue");
  COLOUR_ROW("black on white");
  COLOUR_ROW("bright black");
  COLOUR_ROW("magenta");
  COLOUR_ROW("yellow");
  COLOUR_ROW("bright yellow");
  COLOUR_ROW("dark yellow");
  COLOUR_ROW("brown");
  COLOUR_ROW("white");
  COLOUR_ROW("bright white");
  COLOUR_ROW("gray");
  COLOUR_ROW("brite white");
  COLOUR_ROW("blue blinking");
#undef COLOUR_ROW
  od_printf("`grey`%-30s`bright red``nonsense`XXXX`grey`\n\r", "unknown word");
  od_printf("`grey`%-30sa``b\n\r", "doubled backquote");
  od_printf("`grey`COLOURS DONE\n\r");
}

// Marks step `n` in the file "step" once everything before it was sent, and
// waits for the caller's key to go on.  Nothing is drawn for it, so that a
// test can compare every cell of the screen.
void step(int n) {
  od_kernel();  // sends what is pending
  FILE* f = fopen("step", "w");
  if (f) {
    fprintf(f, "%d", n);
    fclose(f);
  }
  od_get_key(true);
}

// ANSI art with a pop-up window over it, a step at a time.
void scenario_window(const char* art) {
  if (!od_send_file(art)) {
    od_printf("NO FILE\n\r");
    return;
  }
  step(1);  // the art
  void* w = od_window_create(5, 8, 75, 16, "Pop-up Title", 0x09, 0x0B, 0x00, 0);
  if (w) {
    od_set_cursor(12, 10);
    od_printf("`bright white`Inside the window");
  }
  step(2);  // the window over it
  if (w) od_window_remove(w);
  step(3);  // the art again
}

// ANSI art with windows at each screen edge and corner, each opened and
// removed a step at a time.
void scenario_edges(const char* art) {
  if (!od_send_file(art)) {
    od_printf("NO FILE\n\r");
    return;
  }
  step(1);
  const int frames[][4] = {{1, 1, 20, 5}, {61, 1, 80, 6}, {1, 20, 30, 25}, {50, 18, 80, 25},
                           {1, 1, 80, 25}};
  int n = 2;
  for (const auto& f : frames) {
    void* w = od_window_create(f[0], f[1], f[2], f[3], "Edge", 0x0E, 0x0F, 0x10, 0);
    step(n++);
    if (w) od_window_remove(w);
    step(n++);
  }
}

// A prompt over a screen, as a plain caller's prompt box makes it: save,
// prompt, restore, then the answer goes on where the cursor was saved; then
// the same with the cursor left on a blank row.
void scenario_prompt_restore() {
  static unsigned char saved[OD_SCREEN_BUFFER_SIZE];
  od_clr_scr();
  od_printf("Gold: ");
  od_save_screen(saved);
  od_printf("\r\nHow much? ");
  od_get_key(true);
  od_restore_screen(saved);
  od_printf("500");
  step(1);
  od_clr_scr();
  od_printf("top\r\n\r\n\r\n");
  od_save_screen(saved);
  od_printf("noise noise");
  od_restore_screen(saved);
  od_printf("X");
  step(2);
}

// Paints a screen full of coloured text named `name`.
void paint(const char* name, const char* colour_a, const char* colour_b) {
  od_clr_scr();
  for (int r = 1; r <= 20; ++r) {
    od_set_cursor(r, (r * 3) % 20 + 1);
    od_set_attrib(r % 2 ? (r & 7) | 0x08 | ((r % 5) << 4) : 0x07);
    od_printf("%s row %d ", name, r);
    od_printf(r % 3 ? "`bright green`" : "`red on cyan`");
    od_printf("%s%s", colour_a, colour_b);
  }
  od_set_cursor(22, 1);
  od_printf("`grey`SCREEN %s", name);
}

// Screen saves and windows inside one another, a step at a time (a test
// compares rows 1-24 at every step).
void scenario_nested() {
  static unsigned char outer[OD_SCREEN_BUFFER_SIZE], inner[OD_SCREEN_BUFFER_SIZE],
      under_window[OD_SCREEN_BUFFER_SIZE];
  paint("A", "alpha", "-one");
  step(1);  // screen A
  od_save_screen(outer);
  paint("B", "beta", "-two");
  step(2);  // screen B
  od_save_screen(inner);
  paint("C", "gamma", "-three");
  step(3);  // screen C
  od_restore_screen(inner);
  step(4);  // B again
  od_restore_screen(outer);
  step(5);  // A again
  void* one = od_window_create(10, 5, 50, 15, "One", 0x0A, 0x0E, 0x10, 0);
  step(6);  // A under window One
  void* two = od_window_create(30, 10, 70, 20, "Two", 0x0C, 0x0F, 0x40, 0);
  step(7);  // One under Two
  od_window_remove(two);
  step(8);  // as 6
  od_save_screen(under_window);
  paint("D", "delta", "-four");
  step(9);  // screen D
  od_restore_screen(under_window);
  step(10);  // as 6
  od_window_remove(one);
  step(11);  // as 1
}

void scenario_input(int len, int low, int high) {
  char buffer[256] = "";
  od_printf("`grey`Enter text: ");
  od_input_str(buffer, len, static_cast<unsigned char>(low), static_cast<unsigned char>(high));
  od_printf("RESULT[%s] LEN %d\n\r", buffer, static_cast<int>(strlen(buffer)));
  od_printf("INPUT DONE\n\r");
  od_printf("NEXT %d\n\r", static_cast<unsigned char>(od_get_key(true)));
  od_get_key(true);
}

void scenario_edit(const char* format, const char* prefill, unsigned flags) {
  char buffer[256];
  copy(buffer, sizeof buffer, prefill);
  od_clr_scr();
  od_set_cursor(3, 1);
  od_printf("`grey`Edit the field:");
  int result = od_edit_str(buffer, format, 5, 10, 0x1F, 0x70, ' ', flags);
  od_set_cursor(10, 1);
  od_printf("`grey`EDIT %d [%s]\n\r", result, buffer);
  od_printf("EDIT DONE\n\r");
  od_get_key(true);
}

// Reads `count` lines one after another, each on a cleared screen, and shows
// what each line came to until a key is pressed.
void scenario_lines(int count, int len, int low, int high) {
  for (int i = 1; i <= count; ++i) {
    char buffer[256] = "";
    od_clr_scr();
    od_printf("`grey`Line %d: ", i);
    od_input_str(buffer, len, static_cast<unsigned char>(low), static_cast<unsigned char>(high));
    od_printf("R%d[%s]\n\r", i, buffer);
    od_get_key(true);
  }
  od_printf("LINES DONE\n\r");
  od_get_key(true);
}

// Shows every key od_get_key hands out: a printable key as itself, any other
// as <code>.
void scenario_keylog() {
  od_printf("`grey`KEYLOG\n\r");
  for (;;) {
    unsigned char c = static_cast<unsigned char>(od_get_key(true));
    if (c >= 0x20 && c < 0x7F) od_printf("%c", c);
    else od_printf("<%d>", c);
  }
}

// Shows every answer od_get_answer gives for `choices`.
void scenario_answers(const char* choices) {
  od_printf("`grey`ANSWERS\n\r");
  for (;;) {
    unsigned char c = static_cast<unsigned char>(od_get_answer(choices));
    if (c >= 0x20 && c < 0x7F) od_printf("%c", c);
    else od_printf("<%d>", c);
  }
}

// Waits for keys forever and reports each one: the visit ends only through
// the session (hang-up, signal, end of input, time-out).
void scenario_keys() {
  od_printf("`grey`WAITING FOR KEYS\n\r");
  for (;;) {
    char c = od_get_key(true);
    od_printf("KEY %d\n\r", static_cast<unsigned char>(c));
  }
}

// A hot-key prompt that polls every 50 ms like the module's menus do, and
// echoes every key.
void scenario_prompt() {
  od_printf("`bright green`Your choice: `grey`");
  for (;;) {
    char c = od_get_key(false);
    if (c) {
      od_printf("%c", c);
      continue;
    }
    od_wait_input(50);
  }
}

// Outside text, once through od_print_text and once as a %s argument.
void scenario_text(const char* text) {
  od_clr_scr();
  od_printf("`grey`T1<");
  od_print_text(text);
  od_printf("`grey`>\n\rT2<%s>\n\r", text);
  od_printf("TEXT DONE\n\r");
  od_get_key(true);
}

// CP437 box-drawing characters: a box in the control record's characters and
// a line of them sent as program text.
void scenario_boxes() {
  od_clr_scr();
  od_draw_box(2, 2, 20, 6);
  od_set_cursor(8, 1);
  od_disp_str("\xDA\xC4\xC4\xBF \xB0\xB1\xB2\xDB \xC9\xCD\xBB");
  od_printf("\n\rBOXES DONE\n\r");
  od_get_key(true);
}

// A screen file, then whether it was sent and the key left waiting (0: none).
void scenario_send(const char* file) {
  bool sent = od_send_file(file);
  char next = od_get_key(false);
  od_printf("`grey`\n\rSENT %d NEXT %d\n\r", sent ? 1 : 0, static_cast<unsigned char>(next));
  od_get_key(true);
}

void scenario_config() {
  for (const std::string& line : g_config_lines) od_printf("CFG %s\n\r", line.c_str());
  od_printf("BBSDIR[%s] SYSOP[%s] SYSTEM[%s] NOLOG %d\n\r", od_control.bbs_dir,
            od_control.sysop_name, od_control.system_name, od_control.od_disable_logging ? 1 : 0);
  od_printf("CONFIG DONE\n\r");
  od_get_key(true);
}

}  // namespace

int main(int argc, char** argv) {
  bool plain = false;
  bool local = false;
  const char* config = nullptr;
  const char* stdin_file = nullptr;
  int i = 1;
  for (; i < argc && strncmp(argv[i], "--", 2) == 0; ++i) {
    std::string opt = argv[i];
    bool has_value = i + 1 < argc;
    if (opt == "--plain") plain = true;
    else if (opt == "--hook-exits") g_hook_exits = true;
    else if (opt == "--local") local = true;
    else if (opt == "--config" && has_value) config = argv[++i];
    else if (opt == "--hook" && has_value) g_hook_file = argv[++i];
    else if (opt == "--stdin" && has_value) stdin_file = argv[++i];
    else return usage();
  }
  if (i >= argc) return usage();
  std::string scenario = argv[i++];
  char** args = argv + i;
  int nargs = argc - i;

  if (stdin_file) {
    int fd = open(stdin_file, O_RDONLY);
    if (fd < 0 || dup2(fd, 0) < 0) return 2;
    close(fd);
  }

  copy(od_control.od_prog_name, sizeof od_control.od_prog_name, "kitdemo");
  copy(od_control.od_logfile_name, sizeof od_control.od_logfile_name, "kitdemo.log");
  if (config) copy(od_control.od_config_filename, sizeof od_control.od_config_filename, config);
  od_control.od_config_function = config_keyword;
  od_control.od_before_exit = before_exit;
  od_control.od_disable_dropfile = true;
  od_control.od_info_type = 9;
  od_control.od_always_clear = true;
  memcpy(od_control.od_box_chars, "\xDA\xC4\xBF\xB3\xC0\xD9\xC4\xB3", 8);
  copy(od_control.user_name, sizeof od_control.user_name, "Test Caller");
  copy(od_control.user_handle, sizeof od_control.user_handle, "Tester");
  od_control.user_ansi = !plain;
  od_control.baud = local ? 0 : 38400;
  od_control.user_timelimit = 60;
  od_control.od_node = 1;
  od_init();

  if (scenario == "colours") scenario_colours();
  else if (scenario == "window" && nargs >= 1) scenario_window(args[0]);
  else if (scenario == "nested") scenario_nested();
  else if (scenario == "prompt-restore") scenario_prompt_restore();
  else if (scenario == "edges" && nargs >= 1) scenario_edges(args[0]);
  else if (scenario == "input" && nargs >= 3)
    scenario_input(atoi(args[0]), atoi(args[1]), atoi(args[2]));
  else if (scenario == "edit" && nargs >= 3)
    scenario_edit(args[0], args[1], static_cast<unsigned>(strtoul(args[2], nullptr, 0)));
  else if (scenario == "keys") scenario_keys();
  else if (scenario == "lines" && nargs >= 4)
    scenario_lines(atoi(args[0]), atoi(args[1]), atoi(args[2]), atoi(args[3]));
  else if (scenario == "keylog") scenario_keylog();
  else if (scenario == "answers" && nargs >= 1) scenario_answers(args[0]);
  else if (scenario == "prompt") scenario_prompt();
  else if (scenario == "text" && nargs >= 1) scenario_text(args[0]);
  else if (scenario == "boxes") scenario_boxes();
  else if (scenario == "config") scenario_config();
  else if (scenario == "send" && nargs >= 1) scenario_send(args[0]);
  else od_printf("UNKNOWN SCENARIO\n\r");
  od_exit(0, false);
}
