// Times g_send_file of the screen at the end of a 40-screen ANSI archive (the
// archive is scanned from the start for every screen), output to /dev/null.
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "kit/od.h"
#include "host/state.h"
#include "ui/archive_format.h"
#include "ui/screens.h"

namespace {

// Screen names run BENCH001 to BENCH040, so the name timed below is the last one only while
// kScreens stays 40.
constexpr int kScreens = 40;
constexpr int kLines = 24;
constexpr int kRepeats = 300;

// One line of busy ANSI art: colour changes and block glyphs, ~150 bytes.
std::string art_line(int screen, int line) {
  std::string s;
  for (int i = 0; i < 8; ++i) {
    s += "\x1b[0;" + std::to_string(30 + (screen + line + i) % 8) + "m";
    s += std::string(5, static_cast<char>(0xB0 + (i + line) % 4));
    s += "\xDB\xDB\xDC\xDF";
  }
  return s + "\x1b[0m\r\n";
}

bool write_archive(const std::string& path) {
  std::string out;
  std::string stored;
  // Each screen is a header line of "@#" and its scrambled name, then kLines scrambled art lines;
  // any failed scramble aborts the whole write.
  for (int n = 1; n <= kScreens; ++n) {
    char name[16];
    std::snprintf(name, sizeof name, "BENCH%03d", n);
    if (!archive_scramble(name, stored)) return false;
    out += "@#" + stored + "\r\n";
    for (int l = 0; l < kLines; ++l) {
      if (!archive_scramble(art_line(n, l), stored)) return false;
      out += stored + "\r\n";
    }
  }
  FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  bool ok = std::fwrite(out.data(), 1, out.size(), f) == out.size();
  // fclose runs even after a short write so the handle is released; both must succeed for true.
  return std::fclose(f) == 0 && ok;
}

// Takes the upper middle element: for 300 samples it returns index 150 of the sorted copy, not the
// mean of the two middle ones; the vector must not be empty.
double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main() {
  char dir_template[] = "/tmp/bench_screens.XXXXXX";
  if (mkdtemp(dir_template) == nullptr) return 1;
  // The trailing slash lets later paths be joined as dir + name.
  std::string dir = std::string(dir_template) + "/";
  if (!write_archive(dir + "VORNANS.ART")) {
    std::fprintf(stderr, "bench_screens: cannot write the archive\n");
    return 1;
  }
  std::snprintf(doorpath, sizeof doorpath, "%s", dir.c_str());
  std::snprintf(executable, sizeof executable, "VORNAS");

  // The caller's line is /dev/null; keys come from a pipe that stays empty.
  int report = dup(STDOUT_FILENO);
  int keys[2];
  if (report < 0 || pipe(keys) != 0) return 1;
  int null_fd = open("/dev/null", O_WRONLY);
  dup2(null_fd, STDOUT_FILENO);
  // keys[1] is never closed, so reads on stdin block instead of seeing end of file.
  dup2(keys[0], STDIN_FILENO);
  FILE* out = fdopen(report, "w");

  std::snprintf(od_control.od_prog_name, sizeof od_control.od_prog_name, "bench_screens");
  std::snprintf(od_control.od_logfile_name, sizeof od_control.od_logfile_name, "%sbench.log",
                dir.c_str());
  od_control.od_disable_dropfile = true;
  od_control.od_info_type = 9;
  od_control.user_ansi = true;
  od_control.baud = 38400;
  od_control.user_timelimit = 60;
  od_control.od_charset = OdCharset::Cp437;
  od_init();

  std::vector<double> last, missing;
  for (int i = 0; i < kRepeats; ++i) {
    auto t0 = std::chrono::steady_clock::now();
    int shown = g_send_file("BENCH040");
    auto t1 = std::chrono::steady_clock::now();
    int none = g_send_file("NOSUCH");
    auto t2 = std::chrono::steady_clock::now();
    // A found screen must return nonzero and a missing one zero; otherwise the run ends through
    // od_exit(1).
    if (shown == 0 || none != 0) {
      std::fprintf(out, "bench_screens: wrong result (%d, %d)\n", shown, none);
      std::fflush(out);
      od_exit(1, false);
    }
    last.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    missing.push_back(std::chrono::duration<double, std::milli>(t2 - t1).count());
  }
  std::error_code ec;
  auto size = std::filesystem::file_size(dir + "VORNANS.ART", ec);
  std::fprintf(out,
               "g_send_file, last of %d screens (%ju-byte archive): median %.3f ms "
               "(target <= 2 ms)\n"
               "g_send_file, screen found nowhere (full scan of every form): median %.3f ms\n",
               kScreens, static_cast<uintmax_t>(size), median(last), median(missing));
  std::fflush(out);
  std::filesystem::remove_all(dir_template, ec);
  od_exit(0, false);
}
