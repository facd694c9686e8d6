// Test harness: a program in an 80x25 pseudo-terminal whose output is read by
// libvterm (the reference terminal), with the raw bytes kept beside the screen.
#include "common/terminal.h"

#include "common/vterm_feed.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>
#include <vterm.h>

#include <algorithm>
#include <chrono>
#include <memory>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

int ms_left(Clock::time_point deadline) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
  return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

void append_utf8(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// The upper half of code page 437, as a caller's PC terminal shows it.
const uint16_t kCp437High[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8,
    0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2,
    0x00FB, 0x00F9, 0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1,
    0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD,
    0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562,
    0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534,
    0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560,
    0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF, 0x0393,
    0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6,
    0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248, 0x00B0,
    0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0};

// The pictures a PC terminal shows for the control bytes it does not act on
// (0 where it acts on the byte or shows nothing: NUL, bell, backspace, tab,
// line feed, form feed, carriage return, escape).
const uint16_t kCp437Low[32] = {
    0,      0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0,      0,      0,      0,
    0x2642, 0,      0,      0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7,
    0x25AC, 0x21A8, 0x2191, 0x2193, 0x2192, 0,      0x221F, 0x2194, 0x25B2, 0x25BC};

// libvterm palette index (ANSI order: red bit 0, blue bit 2) to PC colour
// order (blue bit 0, red bit 2).
int ansi_to_pc(int idx) { return (idx & 2) | ((idx & 1) << 2) | ((idx & 4) >> 2); }

// Standard 16-colour palette of libvterm, used to place RGB colours.
const unsigned char kPalette[16][3] = {
    {0, 0, 0},       {224, 0, 0},   {0, 224, 0},   {224, 224, 0},
    {0, 0, 224},     {224, 0, 224}, {0, 224, 224}, {224, 224, 224},
    {128, 128, 128}, {255, 64, 64}, {64, 255, 64}, {255, 255, 64},
    {64, 64, 255},   {255, 64, 255}, {64, 255, 255}, {255, 255, 255}};

// A colour as a 0-15 ANSI palette index; `fallback` for the default colour.
int colour_index(const VTermScreen* screen, VTermColor c, int fallback) {
  if ((c.type & VTERM_COLOR_DEFAULT_FG) || (c.type & VTERM_COLOR_DEFAULT_BG)) return fallback;
  if (VTERM_COLOR_IS_INDEXED(&c)) return c.indexed.idx < 16 ? c.indexed.idx : fallback;
  vterm_screen_convert_color_to_rgb(screen, &c);
  int best = fallback;
  long best_d = -1;
  for (int i = 0; i < 16; ++i) {
    long dr = c.rgb.red - kPalette[i][0], dg = c.rgb.green - kPalette[i][1],
         db = c.rgb.blue - kPalette[i][2];
    long d = dr * dr + dg * dg + db * db;
    if (best_d < 0 || d < best_d) best_d = d, best = i;
  }
  return best;
}

void discard_output(const char*, size_t, void*) {}

}  // namespace

struct Terminal::Impl {
  int master = -1;
  pid_t pid = -1;
  bool reaped = false;
  int status = 0;
  bool eof = false;  // the slave side is closed: nothing more to read
  bool cp437 = false;
  int rows = 25, cols = 80;
  VTerm* vt = nullptr;
  VTermScreen* screen = nullptr;
  std::string raw;
  std::unique_ptr<VtermFeed> front;

  // Feeds received bytes to the reference terminal.
  void feed(const char* data, size_t n) {
    raw.append(data, n);
    if (!cp437) {
      feed_vt(std::string(data, n));
      return;
    }
    std::string utf8;
    for (size_t i = 0; i < n; ++i) {
      unsigned char b = static_cast<unsigned char>(data[i]);
      if (b < 0x20 && kCp437Low[b] != 0) append_utf8(utf8, kCp437Low[b]);
      else if (b == 0x7F) append_utf8(utf8, 0x2302);
      else if (b < 0x80) utf8 += static_cast<char>(b);
      else append_utf8(utf8, kCp437High[b - 0x80]);
    }
    feed_vt(utf8);
  }

  // BBS-terminal behaviour in front of libvterm (form feed, the shared cursor
  // slot, the guard against overlong parameter lists).
  void feed_vt(const std::string& data) { front->feed(data); }

  // Reads what is waiting, after waiting up to `ms` for the first byte.
  // Returns true when something was read.
  bool read_some(int ms) {
    if (master < 0 || eof) return false;
    struct pollfd p = {master, POLLIN, 0};
    int r = poll(&p, 1, ms);
    if (r < 0 && errno == EINTR) return false;
    if (r <= 0) return false;
    bool got = false;
    char buf[4096];
    // At most 64 KiB a call, so that a wait sees a busy program's output
    // while the program is still writing.
    for (int reads = 0; reads < 16; ++reads) {
      ssize_t n = read(master, buf, sizeof buf);
      if (n > 0) {
        feed(buf, static_cast<size_t>(n));
        got = true;
        continue;
      }
      if (n < 0 && errno == EINTR) continue;
      if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
      eof = true;  // EIO: every slave descriptor is closed
      break;
    }
    return got;
  }

  // Non-blocking look at the child; true once it has ended and been reaped.
  bool reap(int flags) {
    if (reaped || pid <= 0) return reaped;
    for (;;) {
      int st = 0;
      pid_t r = waitpid(pid, &st, flags);
      if (r == pid) {
        reaped = true;
        status = st;
        return true;
      }
      if (r < 0 && errno == EINTR) continue;
      return false;
    }
  }

  int exit_code() const {
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return -1;
  }
};

Terminal::Terminal(const Options& options) : impl_(new Impl) {
  impl_->rows = options.rows;
  impl_->cols = options.cols;
  impl_->cp437 = options.cp437_wire;
  impl_->vt = vterm_new(options.rows, options.cols);
  vterm_set_utf8(impl_->vt, 1);
  vterm_output_set_callback(impl_->vt, discard_output, nullptr);  // answers nothing back
  impl_->screen = vterm_obtain_screen(impl_->vt);
  vterm_screen_reset(impl_->screen, 1);
  impl_->front = std::make_unique<VtermFeed>(impl_->vt);

  // Everything the child needs is built before the fork.
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    std::string_view v(*e);
    if (v.starts_with("LANG=") || v.starts_with("LC_") || v.starts_with("TERM=") ||
        v.starts_with("COLUMNS=") || v.starts_with("LINES=") || v.starts_with("LANGUAGE="))
      continue;
    env.emplace_back(v);
  }
  env.emplace_back("TERM=ansi");
  env.emplace_back("LANG=C.UTF-8");
  for (const std::string& extra : options.env) {
    size_t eq = extra.find('=');
    std::string name = (eq == std::string::npos ? extra : extra.substr(0, eq)) + "=";
    std::erase_if(env, [&](const std::string& e) { return e.starts_with(name); });
    if (eq != std::string::npos) env.push_back(extra);
  }
  std::vector<char*> envp, argv;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::vector<std::string> args = options.argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  struct winsize ws = {};
  ws.ws_row = static_cast<unsigned short>(options.rows);
  ws.ws_col = static_cast<unsigned short>(options.cols);
  int master = -1;
  pid_t pid = forkpty(&master, nullptr, nullptr, &ws);
  if (pid == 0) {
    // Child: a fresh session on the pty; nothing of the test process leaks in.
    close_range(3, ~0U, 0);
    ::signal(SIGPIPE, SIG_DFL);
    ::signal(SIGHUP, SIG_DFL);
    ::signal(SIGTERM, SIG_DFL);
    ::signal(SIGINT, SIG_DFL);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    if (!options.cwd.empty() && chdir(options.cwd.c_str()) != 0) _exit(126);
    if (argv[0]) execve(argv[0], argv.data(), envp.data());
    const char msg[] = "terminal harness: exec failed\r\n";
    ssize_t ignored = write(2, msg, sizeof msg - 1);
    (void)ignored;
    _exit(127);
  }
  if (pid < 0) {
    perror("forkpty");
    return;
  }
  impl_->pid = pid;
  impl_->master = master;
  fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
  fcntl(master, F_SETFD, FD_CLOEXEC);
}

Terminal::~Terminal() {
  if (impl_->pid > 0 && !impl_->reap(WNOHANG)) {
    kill(impl_->pid, SIGKILL);
    impl_->reap(0);
  }
  if (impl_->master >= 0) close(impl_->master);
  vterm_free(impl_->vt);
  delete impl_;
}

void Terminal::type(std::string_view keys) {
  Impl& m = *impl_;
  // A program that never reads its keys must not hang the test.
  auto deadline = Clock::now() + std::chrono::seconds(10);
  while (!keys.empty() && m.master >= 0 && ms_left(deadline) > 0) {
    ssize_t n = write(m.master, keys.data(), keys.size());
    if (n > 0) {
      keys.remove_prefix(static_cast<size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      // The program is not reading: keep draining its output meanwhile.
      struct pollfd p = {m.master, POLLOUT | POLLIN, 0};
      if (poll(&p, 1, 100) > 0 && (p.revents & POLLIN)) m.read_some(0);
      if (m.eof) return;
      continue;
    }
    return;  // the line is gone
  }
}

void Terminal::type_slowly(std::string_view keys, int gap_ms) {
  for (char c : keys) {
    type(std::string_view(&c, 1));
    pump(gap_ms);
  }
}

void Terminal::pump(int ms) {
  auto deadline = Clock::now() + std::chrono::milliseconds(ms);
  do {
    if (!impl_->read_some(ms_left(deadline)) && impl_->eof) return;
  } while (ms_left(deadline) > 0);
}

bool Terminal::wait_until(const std::function<bool()>& condition, int timeout_ms) {
  auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
  impl_->read_some(0);
  for (;;) {
    if (condition()) return true;
    if (impl_->eof || ms_left(deadline) == 0) return false;
    // A condition may also turn true without output (a file the program
    // writes): look again at least every 10 ms.
    impl_->read_some(std::min(ms_left(deadline), 10));
  }
}

bool Terminal::wait_for(std::string_view text, int timeout_ms) {
  return wait_until([&] { return screen_text().find(text) != std::string::npos; }, timeout_ms);
}

bool Terminal::wait_for_raw(std::string_view bytes, int timeout_ms) {
  return wait_until([&] { return impl_->raw.find(bytes) != std::string::npos; }, timeout_ms);
}

std::string Terminal::row(int row) const {
  std::string out;
  for (int col = 1; col <= impl_->cols; ++col) out += cell(row, col).text;
  return out;
}

std::string Terminal::screen_text() const {
  std::string out;
  for (int r = 1; r <= impl_->rows; ++r) {
    if (r > 1) out += '\n';
    out += row(r);
  }
  return out;
}

TermCell Terminal::cell(int row, int col) const {
  TermCell out{" ", 0x07};
  VTermScreenCell c;
  VTermPos pos = {row - 1, col - 1};
  if (row < 1 || col < 1 || row > impl_->rows || col > impl_->cols ||
      !vterm_screen_get_cell(impl_->screen, pos, &c))
    return out;
  if (c.chars[0] != 0) {
    out.text.clear();
    for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && c.chars[i]; ++i)
      append_utf8(out.text, c.chars[i]);
  }
  int fg = colour_index(impl_->screen, c.fg, 7);
  int bg = colour_index(impl_->screen, c.bg, 0);
  if (c.attrs.reverse) std::swap(fg, bg);
  int attr = ansi_to_pc(fg & 7) | ((fg & 8) || c.attrs.bold ? 8 : 0);
  attr |= ansi_to_pc(bg & 7) << 4;
  if (c.attrs.blink) attr |= 0x80;
  out.attr = static_cast<unsigned char>(attr);
  return out;
}

int Terminal::cursor_row() const {
  VTermPos pos;
  vterm_state_get_cursorpos(vterm_obtain_state(impl_->vt), &pos);
  return pos.row + 1;
}

int Terminal::cursor_col() const {
  VTermPos pos;
  vterm_state_get_cursorpos(vterm_obtain_state(impl_->vt), &pos);
  return pos.col + 1;
}

const std::string& Terminal::raw() const { return impl_->raw; }

const std::string& Terminal::refused() const { return impl_->front->refused(); }

void Terminal::clear_raw() { impl_->raw.clear(); }

int Terminal::wait_exit(int timeout_ms) {
  auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
  for (;;) {
    // Drain output so a program blocked on a full pty can go on.
    impl_->read_some(0);
    if (impl_->reap(WNOHANG)) {
      impl_->read_some(0);
      return impl_->exit_code();
    }
    int left = ms_left(deadline);
    if (left == 0) return -1;
    if (impl_->eof || impl_->master < 0) {
      struct timespec ts = {0, 2 * 1000 * 1000};
      nanosleep(&ts, nullptr);
    } else {
      impl_->read_some(std::min(left, 10));
    }
  }
}

bool Terminal::running() { return impl_->pid > 0 && !impl_->reap(WNOHANG); }

void Terminal::hangup() {
  if (impl_->master >= 0) {
    impl_->read_some(0);
    close(impl_->master);
    impl_->master = -1;
  }
  impl_->eof = true;
}

void Terminal::signal(int sig) {
  if (impl_->pid > 0 && !impl_->reaped) kill(impl_->pid, sig);
}

pid_t Terminal::pid() const { return impl_->pid; }

bool Terminal::line_mode() const {
  struct termios t;
  if (impl_->master < 0 || tcgetattr(impl_->master, &t) != 0) return false;
  return (t.c_lflag & ICANON) && (t.c_lflag & ECHO);
}
