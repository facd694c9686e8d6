// The door kit's public interface: caller I/O, colours, screens, windows, input,
// the session (time, carrier, exit), the configuration reader and the log.
#pragma once

#include <cstddef>
#include <cstdint>

// Last-error codes left in od_control.od_error.
constexpr int ERR_NONE = 0;
constexpr int ERR_FILEOPEN = 3;
constexpr int ERR_NOREMOTE = 7;  // carrier query on a local visit

// Text attributes, PC style: bits 0-2 foreground colour, bit 3 bright,
// bits 4-6 background colour, bit 7 blink.  Colour numbers are PC order:
// 0 black, 1 blue, 2 green, 3 cyan, 4 red, 5 magenta, 6 brown/yellow, 7 white.
constexpr unsigned char D_BLACK = 0, D_BLUE = 1, D_GREEN = 2, D_CYAN = 3, D_RED = 4,
                        D_MAGENTA = 5, D_BROWN = 6, D_GREY = 7;
constexpr unsigned char L_BLACK = 8, L_BLUE = 9, L_GREEN = 10, L_CYAN = 11, L_RED = 12,
                        L_MAGENTA = 13, L_YELLOW = 14, L_WHITE = 15;

// What reaches the caller's terminal: CP437 as it is (the default, what a
// caller's PC terminal reads), UTF-8, or AUTO: UTF-8 only on a local visit
// (speed 0) whose console is a terminal in a UTF-8 locale.
enum class OdCharset : uint8_t { Cp437 = 0, Utf8 = 1, Auto = 2 };

// od_edit_str flags and results.
constexpr unsigned EDIT_FLAG_NORMAL = 0x00;
constexpr unsigned EDIT_FLAG_EDIT_STRING = 0x04;  // start from the buffer's text
constexpr unsigned EDIT_FLAG_ALLOW_CANCEL = 0x20;  // ESC cancels
constexpr unsigned EDIT_FLAG_AUTO_ENTER = 0x80;  // a full field finishes the edit
constexpr int EDIT_RETURN_ERROR = 0;
constexpr int EDIT_RETURN_CANCEL = 1;
constexpr int EDIT_RETURN_ACCEPT = 2;

// Size of a whole-screen save buffer: 80x25 character/attribute pairs plus
// cursor column, cursor row, attribute and two bytes of bookkeeping.
constexpr size_t OD_SCREEN_BUFFER_SIZE = 4005;

// The control record.  The module fills the "set before od_init" part; the kit
// fills the rest from the configuration file and its own state.
struct OdControl {
  // --- set by the module before od_init() ---
  char od_prog_name[40];        // program name, shown in the log
  char user_location[36];       // caller-location text
  char od_logfile_name[128];    // log file path
  char od_config_filename[128]; // configuration file path; empty = none
  // Called for every configuration line: keyword in upper case, then value.
  void (*od_config_function)(char* keyword, char* value);
  void (*od_before_exit)();     // before-exit hook, run exactly once by od_exit
  void (*od_no_file_func)();    // called by od_init when no door information was read
  bool od_disable_dropfile;     // the kit reads no door information file itself
  int od_info_type;             // 9: caller data supplied by the module
  char od_help_text2[80];       // status line help text
  bool od_colour_char;          // single-character colour codes (kept off)
  bool od_page_pausing;         // page pausing in od_send_file (kept off)
  bool od_always_clear;         // od_clr_scr always clears (on)
  char od_box_chars[8];         // tl, top, tr, left, bl, br, bottom, right (CP437)
  char info_path[60];           // door-information directory (host game directory)

  // --- caller data (module-supplied, from the host link files) ---
  char user_name[36];
  char user_handle[36];
  bool user_ansi;
  bool user_avatar;
  bool user_rip;
  long baud;                    // connection speed; 0 = local
  int user_timelimit;           // minutes left; counts down while the kit runs
  int od_node;
  int port;                     // serial port number (0-based), informational
  unsigned od_com_address;
  char od_com_irq;
  bool od_used_fossil;          // always false here

  // --- set by od_init() from the configuration file ---
  char sysop_name[40];
  char system_name[40];
  char bbs_dir[128];            // BBSDir keyword, raw value; empty when absent
  bool od_disable_logging;      // DisableLogging keyword
  OdCharset od_charset;         // Charset keyword: CP437 (default), UTF8 or AUTO
  int od_inactivity = 300;      // seconds without a key before time-out; 0 = none

  // --- kit state the module reads ---
  int od_error;                 // last error code (ERR_*)
  bool od_initialized;
};

extern OdControl od_control;

// ---- Session ----

// Reads the configuration file (every line goes to od_config_function), calls
// od_no_file_func when no caller data was supplied, opens the log, puts a
// terminal into raw mode and starts the time-left clock.  When user_timelimit
// is 0 it becomes 60.
void od_init();

// Ends the visit: runs od_before_exit exactly once (also when called again from
// inside it), writes the log's closing line, restores the terminal and exits
// with `errorlevel`.  Carrier loss, time-out and SIGHUP/SIGTERM/SIGINT/SIGQUIT come here too.
// While the hook runs, carrier loss and signals do not end the visit again
// (the hook runs to its end), except that a wait for a key on a lost line
// ends it at once.
[[noreturn]] void od_exit(int errorlevel, bool term_call);

// Says why the visit ends, for the log's last line ("Exiting with errorlevel
// 0 (journeyed back)").  The first reason given stands; the kit gives its own
// for carrier loss, time-out, inactivity and hang-up signals.  `reason` must
// outlive the process (a literal).
void od_exit_reason(const char* reason);

// True while the caller is connected.  On a local visit (baud 0) returns false
// and sets od_error to ERR_NOREMOTE.
bool od_carrier();

// Appends one timestamped line to the log (unless logging is off).
bool od_log_write(const char* text);

// Housekeeping: time left, inactivity, hang-up signals.  Called by every kit
// input routine; the module may call it in long loops.  May end the visit.
void od_kernel();

// Waits up to `ms` milliseconds for a key (or forever when ms < 0).  Returns
// true as soon as a key is waiting.  Keeps the session going like od_kernel.
bool od_wait_input(int ms);

// The module's wake-up for work from other nodes: a descriptor the kit's
// waits also watch.  When it becomes readable, `drain` reads what is pending
// and tells whether it matters; a wake-up that matters is kept until
// od_wait_input_or_wake reports it.  -1 removes the descriptor.
void od_set_wake_fd(int fd, bool (*drain)(int fd));

// od_wait_input that also ends (false, *woken set) at a kept wake-up.
bool od_wait_input_or_wake(int ms, bool* woken);

// ---- Output ----

// printf-style output with backquoted colour names ("`bright green`", any case).
// Words: bright, dark, flashing/blinking, black blue green cyan red magenta
// brown yellow white grey/gray, and "on <colour>" for a background.  Unknown
// words are ignored; "``" prints one backquote.  Control bytes that arrive
// through %s/%c arguments are dropped.
void od_printf(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Text from outside the program (names, typed lines, file texts, other nodes'
// lines): colour names are interpreted, '%' is printed as it is, and control
// bytes (ESC included) are dropped.
void od_print_text(const char* text);

// The program's own text, a literal with nothing to fill in: colour names are
// interpreted, '%' is printed as it is, and line ends go out as written.
void od_print_own(const char* text);

void od_putch(char ch);
void od_repeat(char ch, unsigned char times);
void od_disp_str(const char* text);                 // program text, sent as is
void od_disp(const char* buffer, int size, bool local);  // raw bytes
void od_disp_emu(const char* text, bool remote);    // text with ANSI sequences

void od_clr_scr();
void od_clr_line();
void od_set_cursor(int row, int col);               // 1-based
void od_set_attrib(int attribute);                  // PC attribute byte
void od_set_color(int foreground, int background);

// ---- Screen ----

// Saves the whole screen (as the kit's shadow copy holds it) into a buffer of
// OD_SCREEN_BUFFER_SIZE bytes; od_restore_screen puts it back on the caller's
// screen, with the cursor where it was saved, painting only what differs from
// a cleared screen and never writing into the bottom-right cell.  Plain
// callers get the text of columns 1-79 back without colours, the cursor put
// back with blanks and backspaces (after the text when text stands below it).
bool od_save_screen(void* buffer);
bool od_restore_screen(const void* buffer);

// Opens a framed window with a centred title; returns a handle that remembers
// what it covers, or nullptr on bad coordinates.  od_window_remove puts back
// exactly the covered cells and colours and frees the handle.  ANSI/RIP only.
void* od_window_create(int left, int top, int right, int bottom, const char* title,
                       unsigned char border_col, unsigned char title_col,
                       unsigned char inside_col, int reserved);
bool od_window_remove(void* window);

// Draws a box in od_control.od_box_chars with the current attribute.
bool od_draw_box(int left, int top, int right, int bottom);

// Shows a screen file: .ANS through the ANSI interpreter, .ASC as text, .RIP
// raw.  A key pressed stops the display at the next line end (the key is
// consumed).  Returns false when the file cannot be opened.
bool od_send_file(const char* filename);

// ---- Input ----

// Next key, or 0 when none is waiting and wait is false.  A CR followed by LF
// or NUL counts as one key.  Keys that terminals send as escape sequences
// (arrows, editing and function keys) are decoded whole and, having no
// character, never handed out here; a lone ESC is ESC once its sequence has
// not followed within a short wait (see kit/keys.h).
char od_get_key(bool wait);

// Waits for one of `choices` (compared without regard to case) and returns it
// as it is listed.
char od_get_answer(const char* choices);

void od_clear_keybuffer();

// Line input of at most max_len characters in [min_char, max_char] with echo;
// characters are inserted at the cursor, which the left and right arrows,
// Home and End move; backspace and DEL erase before it, Delete under it;
// other keys without a character are ignored; Enter ends it (the kit then
// prints "\n\r").
void od_input_str(char* buffer, int max_len, unsigned char min_char, unsigned char max_char);

// Field editor at row/col (1-based).  `format` holds one character per field
// position ('*' any printable character, '9' a digit).  Returns an EDIT_RETURN_*
// code.
int od_edit_str(char* buffer, const char* format, int row, int col,
                unsigned char normal_colour, unsigned char highlight_colour,
                char blank, unsigned flags);
