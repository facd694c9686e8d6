// Benchmark runner for the shared world: the time from a sender's append to
// the window on an idle node (with the notifier, on the look cadence, and
// through a blind notifier: a FUSE view with the writer beneath it), idle
// processor use of callers at menus beside bare 50 ms poll loops (with the
// notifier and on the cadence), a broadcast to 250 nodes beside bare appends,
// and the scale run: N processes of the real module at the trail menu on a
// board of N nodes.
//
//   bench_world [ROUNDS] [--scale N]      (N defaults to 100; 1000 for the full run)
//   bench_world [ROUNDS] --broadcast N    (the broadcast to N nodes alone)
//   bench_world [ROUNDS] --scale-alone N  (the scale run alone)
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "common/records.h"
#include "common/temp_dir.h"
#include "common/terminal.h"
#include "common/trail_board.h"
#include "host/record_codec.h"
#include "host/settings.h"
#include "host/state.h"
#include "kit/od.h"
#include "world/action_queue.h"
#include "world/locked_append.h"
#include "world/presence_file.h"

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

long long CpuNs(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/schedstat");
  long long ns = -1;
  in >> ns;
  return ns;
}

// What a run has started and must end however the bench stops: processes
// to kill and directories to remove.  A watcher thread takes SIGINT, SIGTERM
// and SIGHUP (blocked everywhere else) and clears them before leaving.
std::mutex leftovers_lock;
std::vector<pid_t> leftover_pids;
std::vector<std::string> leftover_dirs;

void Leave(pid_t pid) {
  std::lock_guard<std::mutex> hold(leftovers_lock);
  leftover_pids.push_back(pid);
}

void Leave(const std::string& dir) {
  std::lock_guard<std::mutex> hold(leftovers_lock);
  leftover_dirs.push_back(dir);
}

// Forgets processes the run has ended and reaped itself.
void Forget(const std::vector<pid_t>& pids) {
  std::lock_guard<std::mutex> hold(leftovers_lock);
  std::erase_if(leftover_pids, [&](pid_t p) { return std::find(pids.begin(), pids.end(), p) != pids.end(); });
}

void CleanUpOnSignals() {
  sigset_t stops;
  sigemptyset(&stops);
  sigaddset(&stops, SIGINT);
  sigaddset(&stops, SIGTERM);
  sigaddset(&stops, SIGHUP);
  pthread_sigmask(SIG_BLOCK, &stops, nullptr);
  std::thread([stops] {
    int sig = 0;
    sigwait(&stops, &sig);
    std::lock_guard<std::mutex> hold(leftovers_lock);
    for (pid_t p : leftover_pids) kill(p, SIGKILL);
    for (pid_t p : leftover_pids) waitpid(p, nullptr, 0);
    std::error_code ignored;
    for (const std::string& d : leftover_dirs) fs::remove_all(d, ignored);
    std::fflush(stdout);
    std::fprintf(stderr, "bench_world: stopped by signal %d; its callers and boards are gone\n", sig);
    _exit(128 + sig);
  }).detach();
}

// A bare 50 ms poll loop, the floor the callers' idle use is set beside; it
// dies with the bench.  It is this program started afresh (not a fork): a
// fork would share the bench's pages, and the bench would then pay a copy
// for each page it writes afterwards, slowing what it times next.
pid_t BareLoop() {
  char self[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0) return -1;
  self[n] = '\0';
  char arg0[] = "bench_world", arg1[] = "--bare-loop";
  char* argv[] = {arg0, arg1, nullptr};
  pid_t child = -1;
  if (posix_spawn(&child, self, nullptr, nullptr, argv, environ) != 0) return -1;
  return child;
}

[[noreturn]] void RunBareLoop() {
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  for (;;) poll(nullptr, 0, 50);
}

std::string MakeBoard() {
  char templ[] = "/tmp/vbwXXXXXX";
  std::string dir = mkdtemp(templ);
  Leave(dir);
  PlayerRecord hero{};
  std::snprintf(hero.raw_name, sizeof hero.raw_name, "Hero");
  std::snprintf(hero.name, sizeof hero.name, "Hero");
  std::snprintf(hero.real_name, sizeof hero.real_name, "Bench Caller");
  hero.hit_points = hero.max_hit_points = 100;
  hero.level = 1;
  hero.married_to = -1;
  uint8_t bytes[FULL_RECORD_SIZE];
  encode_full_record(hero, bytes);
  std::ofstream(dir + "/PLAYER.DAT", std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes), sizeof bytes);
  return dir;
}

double Percentile(std::vector<double> v, double p) {
  std::sort(v.begin(), v.end());
  size_t i = static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5);
  return v[std::min(i, v.size() - 1)];
}

// From the append of one action to the window on the receiving caller's
// screen, `rounds` times at random moments.
// `view` is the directory the caller's module sees (the board itself, or a
// FUSE view of it); the sender appends in `dir`.
std::vector<double> DeliveryLatency(const std::string& dir, bool watch, int rounds,
                                    const std::string& view = "") {
  Terminal::Options o;
  o.argv = {WORLD_DRIVER, view.empty() ? dir : view + "/", "1", "0", "--poll", "50", "menu"};
  if (!watch) o.env.push_back("VORNAS_NO_INOTIFY=1");
  Terminal t(o);
  std::vector<double> ms;
  if (!t.wait_for("READY", 10000)) return ms;
  ActionRecord a{};
  SetActionLine(a.line[0], "A bench telegram.");
  uint8_t record[ACTION_RECORD_SIZE];
  EncodeAction(a, record);
  const std::string queue = dir + "/ACTION.1";
  std::mt19937 rng(12345);
  for (int r = 0; r < rounds; ++r) {
    std::this_thread::sleep_for(std::chrono::milliseconds(40 + rng() % 120));
    t.pump(0);
    t.clear_raw();
    const auto start = Clock::now();
    if (AppendLocked(queue.c_str(), record, sizeof record) != AppendResult::Written) break;
    if (!t.wait_for_raw("Incoming Inter-IGM Announcement", 5000)) break;
    ms.push_back(Ms(Clock::now() - start));
    t.wait_for_raw("Press any key to continue", 5000);
    t.type(" ");
    t.pump(30);
  }
  t.type("q");
  t.wait_exit(5000);
  return ms;
}

void ReportLatency(const char* what, const std::vector<double>& ms, double target) {
  if (ms.empty()) {
    std::printf("  %-34s no measurement\n", what);
    return;
  }
  std::printf("  %-34s p50 %7.2f ms   p99 %7.2f ms   (%zu rounds; target p99 <= %.0f ms)\n", what,
              Percentile(ms, 0.5), Percentile(ms, 0.99), ms.size(), target);
}

// Processor time of `pids` over `seconds`, in milliseconds.
double CpuOver(const std::vector<pid_t>& pids, double seconds) {
  long long before = 0, after = 0;
  for (pid_t p : pids) before += CpuNs(p);
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
  for (pid_t p : pids) after += CpuNs(p);
  return static_cast<double>(after - before) / 1e6;
}

void IdleCallers(int count, double seconds, bool watch) {
  std::string dir = MakeBoard();
  std::ofstream(dir + "/QELVARA.CFG") << "Nodes " << count << "\r\n";
  std::vector<std::unique_ptr<Terminal>> callers;
  std::vector<pid_t> pids;
  for (int n = 1; n <= count; ++n) {
    Terminal::Options o;
    o.argv = {WORLD_DRIVER, dir, std::to_string(n), "0", "--nodes", std::to_string(count), "--poll",
              "50", "menu"};
    if (!watch) o.env.push_back("VORNAS_NO_INOTIFY=1");
    callers.push_back(std::make_unique<Terminal>(o));
  }
  for (auto& t : callers) {
    t->wait_for("READY", 10000);
    pids.push_back(t->pid());
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  // The harness reads nothing while we measure: the callers are idle.
  const double module_ms = CpuOver(pids, seconds);

  std::vector<pid_t> bare;
  for (int i = 0; i < count; ++i) {
    bare.push_back(BareLoop());
    Leave(bare.back());
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  const double bare_ms = CpuOver(bare, seconds);
  for (pid_t p : bare) {
    kill(p, SIGKILL);
    waitpid(p, nullptr, 0);
  }
  Forget(bare);
  std::printf("  %d callers at menus (POLLTIME 50, %s): %8.1f ms CPU in %.0f s (%.3f%% of one core)\n",
              count, watch ? "notifier" : "look cadence", module_ms, seconds, module_ms / (seconds * 10));
  std::printf("  %d bare 50 ms poll loops:          %8.1f ms CPU in %.0f s (%.3f%% of one core)\n",
              count, bare_ms, seconds, bare_ms / (seconds * 10));
  std::printf("  (target: the callers use no more than the bare loops; %.2fx)\n",
              bare_ms > 0 ? module_ms / bare_ms : 0.0);
  for (auto& t : callers) t->type("q");
  callers.clear();
  fs::remove_all(dir);
}

// A child that holds every presence file of nodes 2..n as live visits would.
pid_t HoldPresence(const std::string& dir, int n) {
  int ready[2];
  if (pipe(ready) != 0) return -1;
  pid_t pid = fork();
  if (pid == 0) {
    for (int i = 2; i <= n; ++i) {
      std::string path = dir + "/KWO_IGMS." + std::to_string(i);
      int fd = open(path.c_str(), O_RDONLY);
      struct flock fl{};
      fl.l_type = F_RDLCK;
      if (fd < 0 || fcntl(fd, F_OFD_SETLK, &fl) != 0) _exit(1);
    }
    if (write(ready[1], "r", 1) != 1) _exit(1);
    for (;;) pause();
  }
  char c;
  if (read(ready[0], &c, 1) != 1) return -1;
  close(ready[0]);
  close(ready[1]);
  return pid;
}

void Broadcast(int count, int rounds) {
  std::string dir = MakeBoard();
  std::snprintf(doorpath, sizeof doorpath, "%s/", dir.c_str());
  EditSettings().nodes = static_cast<int16_t>(count);
  od_control.od_node = 1;
  for (int i = 2; i <= count; ++i) {
    uint8_t rec[PRESENCE_RECORD_SIZE];
    EncodePresence("Caller", PROGRAM_NAME, 0, rec);
    std::ofstream(dir + "/KWO_IGMS." + std::to_string(i), std::ios::binary)
        .write(reinterpret_cast<const char*>(rec), sizeof rec);
  }
  pid_t holder = HoldPresence(dir, count);
  ActionRecord a{};
  SetActionLine(a.line[0], "To everybody.");
  std::vector<double> ms, bare;
  int reached = 0;
  for (int r = 0; r < rounds; ++r) {
    for (int i = 2; i <= count; ++i) fs::remove(dir + "/ACTION." + std::to_string(i));
    auto start = Clock::now();
    reached = BroadcastAction(a, 0, 0);
    ms.push_back(Ms(Clock::now() - start));

    // The reference: the same appends with no lock and no presence check.
    uint8_t record[ACTION_RECORD_SIZE];
    EncodeAction(a, record);
    start = Clock::now();
    for (int i = 2; i <= count; ++i) {
      std::string path = dir + "/BARE." + std::to_string(i);
      int fd = open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT, 0666);
      if (fd >= 0) {
        if (write(fd, record, sizeof record) < 0) break;
        close(fd);
      }
    }
    bare.push_back(Ms(Clock::now() - start));
  }
  kill(holder, SIGKILL);
  waitpid(holder, nullptr, 0);
  std::printf("  broadcast to %d nodes (%d reached):  median %6.2f ms, max %6.2f ms in the sender "
              "(target <= 50 ms)\n",
              count, reached, Percentile(ms, 0.5), *std::max_element(ms.begin(), ms.end()));
  std::printf("  bare appends to %d files:            median %6.2f ms, max %6.2f ms\n", count - 1,
              Percentile(bare, 0.5), *std::max_element(bare.begin(), bare.end()));
  fs::remove_all(dir);
}

// Through a FUSE view (bindfs) of the board, the writer appending beneath
// it, where the kernel's notifier sees nothing.  Empty when no view can be
// mounted here.
std::vector<double> BlindDelivery(int rounds) {
  std::vector<double> ms;
  if (access("/dev/fuse", R_OK | W_OK) != 0 || std::system("command -v bindfs >/dev/null 2>&1") != 0) {
    std::printf("  (no FUSE view here: /dev/fuse or bindfs missing)\n");
    return ms;
  }
  std::string dir = MakeBoard();
  char templ[] = "/tmp/vbvXXXXXX";
  std::string view = mkdtemp(templ);
  if (std::system(("bindfs " + dir + " " + view).c_str()) == 0) {
    ms = DeliveryLatency(dir, true, rounds, view);
    if (std::system(("fusermount -u " + view + " 2>/dev/null || umount -l " + view).c_str()) != 0) {
    }
  }
  rmdir(view.c_str());
  fs::remove_all(dir);
  return ms;
}

// The kB figure after `wanted` (e.g. "VmRSS:") in one of the process's /proc
// files; 0 when the file or the key is missing.
long ProcKb(pid_t pid, const char* file, const char* wanted) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/" + file);
  std::string key;
  long kb = 0;
  while (in >> key) {
    if (key == wanted) {
      in >> kb;
      return kb;
    }
    in.ignore(1 << 20, '\n');
  }
  return 0;
}

long RssKb(pid_t pid) { return ProcKb(pid, "status", "VmRSS:"); }

// Proportional set size: shared pages counted once across the processes.
long PssKb(pid_t pid) { return ProcKb(pid, "smaps_rollup", "Pss:"); }

// Resident and proportional memory of `pids` together, in kB.
void MemoryOf(const std::vector<pid_t>& pids, long* rss, long* pss) {
  for (pid_t p : pids) {
    *rss += RssKb(p);
    *pss += PssKb(p);
  }
}

// True when the process holds an inotify instance (the queue watch).
bool Watches(pid_t pid) {
  const std::string fds = "/proc/" + std::to_string(pid) + "/fd";
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(fds, ec)) {
    char target[64] = {};
    ssize_t n = readlink(e.path().c_str(), target, sizeof target - 1);
    if (n > 0 && std::strstr(target, "inotify") != nullptr) return true;
  }
  return false;
}

// A board for `count` callers of the real module: the host game in
// root/yolm/ with one character and one node's files per caller, the module
// in root/yolm/qelvara/ with its data, and `Nodes count` in its settings.
struct ScaleBoard {
  std::string root, host, module;
};

ScaleBoard MakeScaleBoard(int count) {
  ScaleBoard b;
  char templ[] = "/tmp/vbsXXXXXX";
  b.root = mkdtemp(templ);
  Leave(b.root);
  b.host = b.root + "/yolm/";
  b.module = b.host + "qelvara/";
  fs::create_directories(b.module);
  InstallModule(b.module);
  WriteWholeFile(b.module + "QELVARA.CFG", TrailConfig(b.host, count, 0));
  std::vector<PlayerRecord> players;
  for (int n = 1; n <= count; ++n) {
    const std::string name = "Caller" + std::to_string(n);
    players.push_back(BoardCharacter(name.c_str(), 5));
  }
  WriteWholeFile(b.host + "PLAYER.DAT", EncodedRecords(players));
  WriteWholeFile(b.module + "PLAYERS.INV", EncodedSideRecords(players));
  for (int n = 1; n <= count; ++n)
    WriteNodeFiles(b.host, n, static_cast<int16_t>(n - 1), players[n - 1], false, false, false);
  return b;
}

// Brings a caller to the trail menu.  Every caller's arrival opens a window
// on every node already up, so a node started early finds a stack of them.
// The start-up's prompts get one key each, 300 ms apart (a key typed early
// would answer the terminal test); once the trail or a window has shown, a
// prompt gets a burst of keys (those a window leaves over are thrown away
// by the menu after it redraws).  With `settled` the caller must also have
// nothing left in its queue and have drawn nothing for 300 ms; otherwise the
// trail without a prompt is enough.  False on time-out or when the caller
// ended.
bool BringToTrail(Terminal& t, const std::string& queue, bool settled, int timeout_ms) {
  constexpr std::string_view kTrail = "J)ourney back", kPrompt = "Press any key to continue";
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
  auto last_key = Clock::now() - std::chrono::seconds(1);
  bool past_start = false;
  while (Clock::now() < deadline && t.running()) {
    t.pump(30);
    t.clear_raw();  // the screen is enough; a long stack of windows need not pile up here
    const std::string screen = t.screen_text();
    past_start = past_start || screen.find(kTrail) != std::string::npos ||
                 screen.find("Incoming Inter-IGM Announcement") != std::string::npos;
    if (screen.find(kPrompt) != std::string::npos) {
      const auto gap = std::chrono::milliseconds(past_start ? 30 : 300);
      if (Clock::now() - last_key > gap) {
        t.type(past_start ? std::string(32, ' ') : std::string(" "));
        last_key = Clock::now();
      }
      continue;
    }
    if (screen.find(kTrail) == std::string::npos) continue;
    if (!settled) return true;
    struct stat st{};
    if (stat(queue.c_str(), &st) == 0 && st.st_size > 0) continue;
    const std::string before = t.screen_text();
    t.pump(300);
    if (t.raw().empty() && t.screen_text() == before) return true;
  }
  return false;
}

// Runs `each` for 0..count-1 on 32 threads at once.
void InParallel(int count, const std::function<void(int)>& each) {
  std::atomic<int> next{0};
  std::vector<std::thread> workers;
  for (int w = 0; w < std::min(count, 32); ++w)
    workers.emplace_back([&] {
      for (int i = next++; i < count; i = next++) each(i);
    });
  for (std::thread& w : workers) w.join();
}

// Starts the module on every node of `board`, 32 at a time, and brings each
// caller to the trail menu; then, every arrival sent, brings them all there
// again with their windows dismissed.  A caller that never got there is left
// out (null); the first such screen goes to `failure`.
std::vector<std::unique_ptr<Terminal>> StartCallers(const ScaleBoard& board, int count,
                                                    std::string* failure) {
  std::vector<std::unique_ptr<Terminal>> callers(count);
  std::mutex failure_lock;
  auto fail = [&](int i, Terminal& t) {
    std::lock_guard<std::mutex> hold(failure_lock);
    if (failure->empty())
      *failure = "node " + std::to_string(i + 1) + " never reached the trail:\n" + t.screen_text();
  };
  auto queue = [&](int i) { return board.module + "ACTION." + std::to_string(i + 1); };
  auto in_parallel = [count](const std::function<void(int)>& each) { InParallel(count, each); };
  in_parallel([&](int i) {
    auto t = std::make_unique<Terminal>(
        CallerOptions(board.root, board.host, board.module, i + 1, static_cast<unsigned>(7 + i)));
    if (BringToTrail(*t, queue(i), false, 60000)) {
      Leave(t->pid());
      callers[i] = std::move(t);
    } else {
      fail(i, *t);
    }
  });
  in_parallel([&](int i) {
    if (callers[i] && !BringToTrail(*callers[i], queue(i), true, 120000)) {
      fail(i, *callers[i]);
      const pid_t pid = callers[i]->pid();
      callers[i].reset();
      Forget({pid});
    }
  });
  return callers;
}

long InotifyInstances() {
  std::ifstream limit("/proc/sys/fs/inotify/max_user_instances");
  long instances = 0;
  limit >> instances;
  return instances;
}

// `count` callers of the real module waiting at the trail menu on a board
// with `Nodes count`: their processor use beside as many bare 50 ms poll
// loops, their memory, the delivery to one of them while all are idle and a
// broadcast to all, timed in the sender.
void Scale(int count, double seconds, int rounds) {
  rlimit files{};
  getrlimit(RLIMIT_NOFILE, &files);
  files.rlim_cur = files.rlim_max;
  setrlimit(RLIMIT_NOFILE, &files);
  if (const long instances = InotifyInstances(); instances < count)
    std::printf("  NOTE: fs.inotify.max_user_instances is %ld, below %d callers: the callers past it\n"
                "  watch their queues on the 5 s look cadence instead.  For the full run:\n"
                "    sysctl -w fs.inotify.max_user_instances=%d   (and back to %ld after)\n",
                instances, count, count + 64, instances);
  const ScaleBoard board = MakeScaleBoard(count);
  const auto started = Clock::now();
  std::string failure;
  std::vector<std::unique_ptr<Terminal>> callers = StartCallers(board, count, &failure);
  std::vector<pid_t> pids;
  Terminal* one = nullptr;  // the caller the delivery goes to: the lowest node up
  int first_node = 0;
  for (int i = 0; i < count; ++i) {
    if (!callers[i]) continue;
    pids.push_back(callers[i]->pid());
    if (!one) {
      one = callers[i].get();
      first_node = i + 1;
    }
  }
  const int up = static_cast<int>(pids.size());
  std::printf("  %d of %d callers at the trail menu in %.1f s\n", up, count,
              Ms(Clock::now() - started) / 1000);
  if (!failure.empty()) std::printf("  %s\n", failure.c_str());
  int watched = 0;
  for (pid_t p : pids) watched += Watches(p) ? 1 : 0;
  std::printf("  %d with the notifier, %d on the look cadence\n", watched, up - watched);
  if (watched < up)
    std::printf("  (fs.inotify.max_user_instances is %ld here: raise it for a board this large)\n",
                InotifyInstances());
  std::this_thread::sleep_for(std::chrono::milliseconds(1000));
  // Nobody reads or types while we measure: the callers are idle.
  const double module_ms = CpuOver(pids, seconds);
  long rss = 0, pss = 0;
  MemoryOf(pids, &rss, &pss);

  std::vector<pid_t> bare;
  for (int i = 0; i < up; ++i) {
    bare.push_back(BareLoop());
    Leave(bare.back());
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  const double bare_ms = CpuOver(bare, seconds);
  // Each a small program of its own, as each caller is.
  long bare_rss = 0, bare_pss = 0;
  MemoryOf(bare, &bare_rss, &bare_pss);
  for (pid_t p : bare) {
    kill(p, SIGKILL);
    waitpid(p, nullptr, 0);
  }
  Forget(bare);
  std::printf("  %d callers at the trail:   %9.1f ms CPU in %.0f s\n", up, module_ms, seconds);
  std::printf("  %d bare 50 ms poll loops:  %9.1f ms CPU in %.0f s   (callers/bare %.3f; target < 0.1)\n",
              up, bare_ms, seconds, bare_ms > 0 ? module_ms / bare_ms : 0.0);
  std::printf("  resident memory: %.1f MB in all (%.1f MB proportional; %.2f MB each; target < 3072 MB)\n",
              static_cast<double>(rss) / 1024, static_cast<double>(pss) / 1024,
              up > 0 ? static_cast<double>(rss) / 1024 / up : 0.0);
  std::printf("  bare loops: %.1f MB resident in all (%.1f MB proportional)\n",
              static_cast<double>(bare_rss) / 1024, static_cast<double>(bare_pss) / 1024);

  // Delivery to one caller while every other idles: the window, then a key
  // back to the menu before the next round.
  std::vector<double> ms;
  if (one) {
    ActionRecord a{};
    SetActionLine(a.line[0], "A bench telegram.");
    uint8_t record[ACTION_RECORD_SIZE];
    EncodeAction(a, record);
    const std::string queue = board.module + "ACTION." + std::to_string(first_node);
    std::mt19937 rng(777);
    for (int r = 0; r < rounds; ++r) {
      if (!BringToTrail(*one, queue, true, 10000)) {
        std::printf("  round %d: no way back to the trail; the screen:\n%s\n", r + 1,
                    one->screen_text().c_str());
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(40 + rng() % 120));
      one->pump(0);
      one->clear_raw();
      const auto start = Clock::now();
      if (AppendLocked(queue.c_str(), record, sizeof record) != AppendResult::Written) break;
      if (!one->wait_for_raw("Incoming Inter-IGM Announcement", 5000)) {
        std::printf("  round %d: no window in 5 s; the screen:\n%s\n", r + 1, one->screen_text().c_str());
        break;
      }
      ms.push_back(Ms(Clock::now() - start));
      if (one->wait_for_raw("Press any key to continue", 5000)) one->type(" ");
    }
  }
  ReportLatency("delivery to one of them, all idle", ms, 20);

  // A broadcast to all of them, timed in the sender.
  std::snprintf(doorpath, sizeof doorpath, "%s", board.module.c_str());
  EditSettings().nodes = static_cast<int16_t>(count);
  od_control.od_node = count + 1;  // a sender on no node of theirs
  ActionRecord b{};
  SetActionLine(b.line[0], "To everybody.");
  std::vector<double> sent;
  int reached = 0;
  for (int r = 0; r < 5; ++r) {
    // Every caller back at the trail, its windows dismissed, before each
    // round: the broadcast meets callers waiting at their menus.
    std::atomic<int> astray{0};
    InParallel(count, [&](int i) {
      const std::string queue = board.module + "ACTION." + std::to_string(i + 1);
      if (callers[i] && !BringToTrail(*callers[i], queue, true, 60000)) ++astray;
    });
    if (astray > 0) std::printf("  round %d: %d callers not back at the trail\n", r + 1, astray.load());
    const auto start = Clock::now();
    reached = BroadcastAction(b, 0, 1);
    sent.push_back(Ms(Clock::now() - start));
  }
  std::printf("  broadcast to all %d (%d reached): median %.2f ms, max %.2f ms in the sender (target <= 50 ms)\n",
              up, reached, Percentile(sent, 0.5), *std::max_element(sent.begin(), sent.end()));
  callers.clear();
  Forget(pids);
  fs::remove_all(board.root);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--bare-loop") == 0) RunBareLoop();
  CleanUpOnSignals();
  int rounds = 100, scale = 100, broadcast_only = 0;
  bool scale_only = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--scale") == 0 && i + 1 < argc)
      scale = std::atoi(argv[++i]);
    else if (std::strcmp(argv[i], "--scale-alone") == 0 && i + 1 < argc) {
      scale = std::atoi(argv[++i]);
      scale_only = true;
    } else if (std::strcmp(argv[i], "--broadcast") == 0 && i + 1 < argc)
      broadcast_only = std::atoi(argv[++i]);
    else
      rounds = std::atoi(argv[i]);
  }
  if (broadcast_only > 1) {
    std::printf("Broadcast:\n");
    Broadcast(broadcast_only, rounds);
    return 0;
  }
  if (scale_only && scale > 0) {
    std::printf("Scale, %d callers on a board of %d nodes:\n", scale, scale);
    Scale(scale, 10.0, rounds);
    return 0;
  }
  std::printf("Delivery latency, append to window, idle node:\n");
  std::string dir = MakeBoard();
  ReportLatency("with the queue watch (inotify)", DeliveryLatency(dir, true, rounds), 20);
  ReportLatency("polling only, POLLTIME 50", DeliveryLatency(dir, false, rounds), 200);
  fs::remove_all(dir);
  ReportLatency("blind notifier (FUSE view)", BlindDelivery(rounds), 200);
  std::printf("Idle processor use:\n");
  IdleCallers(64, 5.0, true);
  IdleCallers(16, 20.0, false);
  std::printf("Broadcast:\n");
  Broadcast(250, 20);
  std::printf("Scale, %d callers on a board of %d nodes:\n", scale, scale);
  Scale(scale, 10.0, rounds);
  return 0;
}
