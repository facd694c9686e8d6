// Benchmark runner for the menu wait: idle processor use of a caller sitting in
// GetMenu at POLLTIME 50, and the time from a key to its answer on the screen.
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "common/terminal.h"
#include "host/record_codec.h"

namespace {

using Clock = std::chrono::steady_clock;

// Processor time the process has used, in nanoseconds (scheduler statistics,
// not the 10 ms tick counts of /proc/PID/stat).
long long CpuNs(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/schedstat");
  long long ns = -1;
  in >> ns;
  return ns;
}

void WriteCaller(const std::string& dir) {
  PlayerRecord hero{};
  snprintf(hero.raw_name, sizeof hero.raw_name, "Hero");
  snprintf(hero.name, sizeof hero.name, "Hero");
  snprintf(hero.real_name, sizeof hero.real_name, "Bench Caller");
  hero.married_to = -1;
  uint8_t bytes[FULL_RECORD_SIZE];
  encode_full_record(hero, bytes);
  std::ofstream(dir + "/PLAYER.DAT", std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

// The platform's own price of waking 20 times a second: a process that does
// nothing but sleep 50 ms at a time, measured like the driver.
double BareSleeperPercent(double seconds) {
  pid_t child = fork();
  if (child == 0) {
    for (;;) poll(nullptr, 0, 50);
  }
  if (child < 0) return -1;
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  const long long before = CpuNs(child);
  const auto start = Clock::now();
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
  const long long after = CpuNs(child);
  const double wall = std::chrono::duration<double>(Clock::now() - start).count();
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  return 100.0 * static_cast<double>(after - before) / 1e9 / wall;
}

double Percentile(std::vector<double> v, double p) {
  std::sort(v.begin(), v.end());
  return v[static_cast<size_t>(p * static_cast<double>(v.size() - 1))];
}

}  // namespace

int main() {
  char tmpl[] = "/tmp/bench-menus-XXXXXX";
  if (mkdtemp(tmpl) == nullptr) return 1;
  const std::string dir = tmpl;
  WriteCaller(dir);

  Terminal::Options options;
  options.argv = {UIMENUS_DRIVER, dir, "--poll", "50", "menuloop"};
  options.cwd = dir;
  Terminal term(options);
  if (!term.wait_for_raw("MENU", 10000)) {
    std::fprintf(stderr, "driver did not reach the menu\n");
    return 1;
  }

  // Idle: nothing typed for five seconds.
  term.pump(500);
  constexpr double kIdleSeconds = 5.0;
  const long long cpu_before = CpuNs(term.pid());
  const auto idle_start = Clock::now();
  term.pump(static_cast<int>(kIdleSeconds * 1000));
  const double idle_wall = std::chrono::duration<double>(Clock::now() - idle_start).count();
  const long long cpu_after = CpuNs(term.pid());
  if (cpu_before < 0 || cpu_after < 0) {
    std::fprintf(stderr, "no /proc/PID/schedstat\n");
    return 1;
  }
  const double idle_pct = 100.0 * static_cast<double>(cpu_after - cpu_before) / 1e9 / idle_wall;

  // Keys: each typed once the menu is waiting again, at varying points of the
  // poll period, timed until its answer arrives.
  constexpr int kKeys = 200;
  std::vector<double> latencies_ms;
  int lost = 0;
  for (int i = 0; i < kKeys; ++i) {
    term.pump(20 + (i * 7) % 45);
    const char key = static_cast<char>('a' + i % 16);
    const std::string answer = std::string("KEY=") + static_cast<char>(key - 'a' + 'A');
    term.clear_raw();
    const auto sent = Clock::now();
    term.type(std::string(1, key));
    if (!term.wait_for_raw(answer, 2000)) {
      ++lost;
      continue;
    }
    latencies_ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - sent).count());
  }
  term.type("q");
  term.wait_exit(5000);
  std::filesystem::remove_all(dir);

  const double bare_pct = BareSleeperPercent(kIdleSeconds);

  std::printf("GetMenu at POLLTIME 50 in a pty\n");
  std::printf("  idle CPU over %.1f s: %.4f%% of one core (target <= 0.05%%)\n", idle_wall, idle_pct);
  std::printf("  for comparison, a process that only sleeps 50 ms at a time: %.4f%% of one core\n",
              bare_pct);
  if (latencies_ms.empty()) {
    std::printf("  no key was answered\n");
    return 1;
  }
  std::printf("  key-to-screen latency over %zu keys: median %.3f ms, p90 %.3f ms, max %.3f ms"
              " (target median <= 2 ms)\n",
              latencies_ms.size(), Percentile(latencies_ms, 0.5), Percentile(latencies_ms, 0.9),
              Percentile(latencies_ms, 1.0));
  if (lost) std::printf("  keys without an answer: %d\n", lost);
  return 0;
}
