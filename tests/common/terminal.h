// Test harness: runs a program in a pseudo-terminal and reads its screen
// through libvterm, the reference terminal, for through-the-terminal tests.
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

struct TermCell {
  std::string text;     // the character as UTF-8 ("" for an empty cell -> " ")
  unsigned char attr;   // PC attribute: fg 0-7 (+8 bold), bg << 4, blink 0x80
};

// The reference terminal is libvterm in UTF-8 mode (or decoding CP437, see
// Options), answering nothing back, with a BBS terminal's front (VtermFeed):
// a form feed clears the screen, CSI s/u (which libvterm lacks) and ESC 7/8
// share one cursor slot, and a sequence libvterm cannot take is refused.
class Terminal {
 public:
  struct Options {
    std::vector<std::string> argv;  // argv[0] is the program path
    // Extra "NAME=value" entries; a bare "NAME" removes the variable.  The
    // program gets the test's environment with TERM=ansi and LANG=C.UTF-8
    // (LC_* removed) unless overridden here.
    std::vector<std::string> env;
    std::string cwd;                // working directory; empty = inherit
    int rows = 25;
    int cols = 80;
    // The reference terminal decodes the output as CP437, as a caller's PC
    // terminal does, instead of UTF-8 (for a program that sends CP437): the
    // control bytes such a terminal does not act on (the club, 5, among them)
    // show as their pictures.
    bool cp437_wire = false;
  };

  explicit Terminal(const Options& options);  // forks the program in a pty
  ~Terminal();                                 // kills it if still running
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  // Sends bytes as the caller's keys (drains output meanwhile; gives up after
  // 10 s when the program does not read them).
  void type(std::string_view keys);
  // Sends the keys one byte at a time, `gap_ms` apart (reading output
  // meanwhile), as a slow line delivers them: each byte in a read of its own.
  void type_slowly(std::string_view keys, int gap_ms);

  // Reads output for up to `ms` milliseconds (returns early when the program
  // exits), feeding it to the reference terminal.
  void pump(int ms);

  // Waits until the screen contains `text` (UTF-8); false on time-out.
  bool wait_for(std::string_view text, int timeout_ms = 5000);

  // Waits until the raw output received so far contains `bytes`.
  bool wait_for_raw(std::string_view bytes, int timeout_ms = 5000);

  // Reads output until `condition` (checked after every read) holds; false
  // on time-out or when the program has closed the terminal without it.
  bool wait_until(const std::function<bool()>& condition, int timeout_ms = 5000);

  // Row `row` (1-based) as UTF-8, 80 cells, blanks for empty cells.
  std::string row(int row) const;
  // Whole screen, rows joined with '\n'.
  std::string screen_text() const;
  // One cell (1-based row and column).
  TermCell cell(int row, int col) const;
  // Cursor position, 1-based.
  int cursor_row() const;
  int cursor_col() const;

  // Every byte the program wrote, in order.
  const std::string& raw() const;
  // Sequences the reference terminal refused to take (see VtermFeed); a
  // screen test checks that this stays empty.
  const std::string& refused() const;
  // Forgets the raw bytes received so far (the screen stays).
  void clear_raw();

  // Waits for the program to end; its exit code, 128+signal when killed by a
  // signal, or -1 on time-out.
  int wait_exit(int timeout_ms = 5000);
  bool running();

  // Drops the line: closes the pty master, as a modem hang-up would.
  void hangup();
  // Sends a signal to the program.
  void signal(int sig);

  // True while the pty is in line mode with echo (canonical, as a fresh
  // terminal is); false once the program has put it into raw mode.
  bool line_mode() const;

  pid_t pid() const;

 private:
  struct Impl;
  Impl* impl_;
};
