// Benchmark of the door kit at a key prompt that polls every 50 ms: CPU while
// idle, key-to-screen latency and peak memory of the kit demo in a pty.
//
//   bench_kit [kitdemo-path] [idle-seconds] [keys]
//
// The same figures are taken of a bare prompt (raw mode, poll every 50 ms,
// echo; no kit) as the floor that this machine allows.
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

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

double now_s() {
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

std::string read_text(const std::string& path) {
  std::string out;
  FILE* f = fopen(path.c_str(), "r");
  if (!f) return out;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
  fclose(f);
  return out;
}

// utime + stime in clock ticks, from /proc/<pid>/stat.
long cpu_ticks(pid_t pid) {
  std::string s = read_text("/proc/" + std::to_string(pid) + "/stat");
  size_t p = s.rfind(')');
  if (p == std::string::npos) return -1;
  // Fields after the command: state(3) ... utime(14) stime(15).
  std::vector<std::string> f;
  size_t i = p + 2;
  while (i < s.size() && f.size() < 13) {
    size_t e = s.find(' ', i);
    f.push_back(s.substr(i, e - i));
    i = e + 1;
  }
  if (f.size() < 13) return -1;
  return atol(f[11].c_str()) + atol(f[12].c_str());
}

// Nanoseconds on the CPU, from /proc/<pid>/schedstat (finer than ticks).
long long cpu_ns(pid_t pid) {
  std::string s = read_text("/proc/" + std::to_string(pid) + "/schedstat");
  if (s.empty()) return -1;
  return atoll(s.c_str());
}

// A "Name:   value kB" field of /proc/<pid>/<file>.
long status_field(pid_t pid, const char* name, const char* file = "status") {
  std::string s = read_text("/proc/" + std::to_string(pid) + "/" + file);
  size_t p = s.find(std::string(name) + ":");
  if (p == std::string::npos) return -1;
  return atol(s.c_str() + p + strlen(name) + 1);
}

struct Child {
  pid_t pid = -1;
  int master = -1;
  std::string out;

  // Reads what is there, waiting up to `ms` for the first byte.
  bool drain(int ms) {
    struct pollfd p = {master, POLLIN, 0};
    if (poll(&p, 1, ms) <= 0) return false;
    char buf[4096];
    bool got = false;
    for (;;) {
      ssize_t n = read(master, buf, sizeof buf);
      if (n > 0) {
        out.append(buf, static_cast<size_t>(n));
        got = true;
        continue;
      }
      if (n < 0 && errno == EINTR) continue;
      break;
    }
    return got;
  }

  bool wait_for(const std::string& text, double seconds) {
    double end = now_s() + seconds;
    while (out.find(text) == std::string::npos) {
      if (now_s() > end) return false;
      drain(50);
    }
    return true;
  }
};

Child start(const std::string& program, const char* arg, const std::string& dir) {
  Child c;
  struct winsize ws = {};
  ws.ws_row = 25;
  ws.ws_col = 80;
  c.pid = forkpty(&c.master, nullptr, nullptr, &ws);
  if (c.pid == 0) {
    if (chdir(dir.c_str()) != 0) _exit(126);
    setenv("LANG", "C.UTF-8", 1);
    setenv("TERM", "ansi", 1);
    unsetenv("LC_ALL");
    execl(program.c_str(), program.c_str(), arg, static_cast<char*>(nullptr));
    _exit(127);
  }
  if (c.pid > 0) fcntl(c.master, F_SETFL, fcntl(c.master, F_GETFL) | O_NONBLOCK);
  return c;
}

double percentile(std::vector<double> v, double q) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  size_t i = static_cast<size_t>(q * static_cast<double>(v.size() - 1) + 0.5);
  return v[std::min(i, v.size() - 1)];
}

void sleep_ms(int ms) {
  struct timespec ts = {ms / 1000, (ms % 1000) * 1000000L};
  nanosleep(&ts, nullptr);
}

// The floor: a prompt polling every 50 ms with nothing else to do.
int bare_prompt() {
  struct termios t;
  if (tcgetattr(0, &t) == 0) {
    cfmakeraw(&t);
    tcsetattr(0, TCSANOW, &t);
  }
  const char prompt[] = "Your choice: ";
  if (write(1, prompt, sizeof prompt - 1) < 0) return 1;
  for (;;) {
    struct pollfd p = {0, POLLIN, 0};
    if (poll(&p, 1, 50) <= 0) continue;
    char buf[64];
    ssize_t n = read(0, buf, sizeof buf);
    if (n <= 0) return 0;
    if (write(1, buf, static_cast<size_t>(n)) < 0) return 0;
  }
}

struct Figures {
  double wall = 0, idle_pct = -1, idle_pct_ticks = 0;
  long ticks = 0, wakeups = 0;
  std::vector<double> lat;
  int lost = 0;
  long hwm = -1, rss = -1, pss = -1, private_dirty = -1;
  int status = 0;
};

// Runs `program arg` at its prompt and takes the figures.
bool measure(const std::string& program, const char* arg, double idle_s, int keys, Figures& f) {
  char dir[] = "/tmp/bench_kit.XXXXXX";
  if (!mkdtemp(dir)) {
    perror("mkdtemp");
    return false;
  }
  Child c = start(program, arg, dir);
  if (c.pid < 0) {
    perror("forkpty");
    return false;
  }
  if (!c.wait_for("Your choice: ", 10)) {
    fprintf(stderr, "bench_kit: the prompt never came (%s %s)\n", program.c_str(), arg);
    kill(c.pid, SIGKILL);
    waitpid(c.pid, nullptr, 0);
    return false;
  }
  c.drain(200);

  // CPU while idle at the prompt.
  long ticks0 = cpu_ticks(c.pid);
  long long ns0 = cpu_ns(c.pid);
  long switches0 = status_field(c.pid, "voluntary_ctxt_switches");
  double t0 = now_s();
  while (now_s() - t0 < idle_s) c.drain(100);
  f.wall = now_s() - t0;
  f.ticks = cpu_ticks(c.pid) - ticks0;
  long long ns = cpu_ns(c.pid) - ns0;
  f.wakeups = status_field(c.pid, "voluntary_ctxt_switches") - switches0;
  f.idle_pct_ticks = 100.0 * static_cast<double>(f.ticks) /
                     static_cast<double>(sysconf(_SC_CLK_TCK)) / f.wall;
  f.idle_pct = ns0 >= 0 ? 100.0 * static_cast<double>(ns) / 1e9 / f.wall : f.idle_pct_ticks;

  // Key-to-screen latency: a key written to the pty until its echo is back.
  // Keys come at uneven intervals so they land anywhere in the poll period.
  for (int i = 0; i < keys; ++i) {
    sleep_ms(5 + (i * 7) % 23);
    c.drain(0);
    char key = static_cast<char>('a' + i % 26);
    size_t before = c.out.size();
    double s = now_s();
    if (write(c.master, &key, 1) != 1) break;
    bool seen = false;
    while (now_s() - s < 1.0) {
      c.drain(100);
      if (c.out.find(key, before) != std::string::npos) {
        seen = true;
        break;
      }
    }
    if (seen) f.lat.push_back((now_s() - s) * 1000.0);
    else ++f.lost;
  }

  f.hwm = status_field(c.pid, "VmHWM");
  f.rss = status_field(c.pid, "VmRSS");
  f.pss = status_field(c.pid, "Pss", "smaps_rollup");
  f.private_dirty = status_field(c.pid, "Private_Dirty", "smaps_rollup");

  close(c.master);  // hang up: the program ends (the demo through its exit hook)
  double end = now_s() + 5;
  while (waitpid(c.pid, &f.status, WNOHANG) == 0 && now_s() < end) sleep_ms(10);
  if (now_s() >= end) {
    kill(c.pid, SIGKILL);
    waitpid(c.pid, &f.status, 0);
  }
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && strcmp(argv[1], "--bare-prompt") == 0) return bare_prompt();
  std::string program = argc > 1 ? argv[1] : KITDEMO_BINARY;
  if (char* full = realpath(program.c_str(), nullptr)) {  // the demo runs in a temporary dir
    program = full;
    free(full);
  }
  double idle_s = argc > 2 ? atof(argv[2]) : 5.0;
  int keys = argc > 3 ? atoi(argv[3]) : 200;

  Figures kit, bare;
  if (!measure(program, "prompt", idle_s, keys, kit)) return 1;
  if (!measure("/proc/self/exe", "--bare-prompt", idle_s, keys, bare)) return 1;

  auto ok = [](bool good) { return good ? "ok" : "MISSED"; };
  double median = percentile(kit.lat, 0.5), p95 = percentile(kit.lat, 0.95);
  double worst = kit.lat.empty() ? 0 : *std::max_element(kit.lat.begin(), kit.lat.end());
  printf("kit benchmark: %s prompt, polling every 50 ms\n", program.c_str());
  printf("%-26s %10s %10s   %s\n", "", "kit", "bare loop", "target");
  printf("%-26s %9.4f%% %9.4f%%   <= 0.05%%  %s\n", "idle CPU, % of a core", kit.idle_pct,
         bare.idle_pct, ok(kit.idle_pct <= 0.05));
  printf("%-26s %10ld %10ld   (in %.1f s)\n", "  wake-ups while idle", kit.wakeups, bare.wakeups,
         kit.wall);
  printf("%-26s %9.3f%% %9.3f%%   (utime+stime: %ld / %ld ticks)\n", "  by clock ticks",
         kit.idle_pct_ticks, bare.idle_pct_ticks, kit.ticks, bare.ticks);
  printf("%-26s %8.3fms %8.3fms   <= 2 ms    %s\n", "key latency, median", median,
         percentile(bare.lat, 0.5), ok(!kit.lat.empty() && median <= 2.0));
  printf("%-26s %8.3fms %8.3fms   (worst %.3f ms; %zu keys, %d lost)\n", "key latency, p95", p95,
         percentile(bare.lat, 0.95), worst, kit.lat.size(), kit.lost);
  printf("%-26s %8.2fMB %8.2fMB   <= 2 MB    %s\n", "peak RSS (VmHWM)", kit.hwm / 1024.0,
         bare.hwm / 1024.0, ok(kit.hwm >= 0 && kit.hwm <= 2048));
  printf("%-26s %8.2fMB %8.2fMB   (RSS counts shared libc pages)\n", "  PSS", kit.pss / 1024.0,
         bare.pss / 1024.0);
  printf("%-26s %8.2fMB %8.2fMB\n", "  private dirty", kit.private_dirty / 1024.0,
         bare.private_dirty / 1024.0);
  printf("%-26s %10s\n", "exit after hang-up",
         WIFEXITED(kit.status) ? ("code " + std::to_string(WEXITSTATUS(kit.status))).c_str()
                               : "killed");
  return 0;
}
