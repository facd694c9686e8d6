// The per-test board directory, output and log capture, file helpers and the
// lock-holding child process shared by the host record tests.
#include "host_fixture.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iterator>

#include "host/record_codec.h"
#include "host/roster.h"
#include "host/share_retry.h"
#include "kit/log.h"
#include "kit/od.h"
#include "kit/output.h"
#include "host/state.h"
#include "world/state.h"

namespace {

// While a test's standard output is captured, the failures gtest prints there
// would be lost with the capture: this listener tells them on standard error.
bool capturing = false;

// This listener reports only failed results, and only while `capturing` is set, so passing results
// and failures seen outside a capture print nothing extra.
class CapturedFailurePrinter : public testing::EmptyTestEventListener {
  void OnTestPartResult(const testing::TestPartResult& result) override {
    if (!capturing || !result.failed()) return;
    std::fprintf(stderr, "%s:%d: Failure\n%s\n",
                 result.file_name() != nullptr ? result.file_name() : "(unknown file)",
                 result.line_number(), result.message());
  }
};

// The lambda runs once, during static initialisation, before any test starts. gtest's listener
// list takes ownership of the appended printer.
[[maybe_unused]] const bool failure_printer_installed = [] {
  testing::UnitTest::GetInstance()->listeners().Append(new CapturedFailurePrinter);
  return true;
}();


// SetUp clears these reports and installs `collect` as the reporter. TakeReports hands them out
// and empties the list.
std::vector<HostReport> collected;
void collect(const HostReport& report) { collected.push_back(report); }

// The text needs strictly fewer bytes than the buffer, leaving room for a terminator. The whole
// buffer is zeroed first, so nothing from an earlier value remains after the text. If the
// assertion fails, `dst` is left untouched.
void copy_text(char* dst, size_t size, const std::string& text) {
  ASSERT_LT(text.size(), size) << text;
  std::memset(dst, 0, size);
  std::memcpy(dst, text.data(), text.size());
}

// Waits for one byte from `fd`; '\0' after a generous time-out or EOF.
char wait_byte(int fd) {
  // The time-out is 20000 ms (20 s). Both a time-out and a read that yields no byte come back as
  // '\0', which no reply from the child uses.
  pollfd p{fd, POLLIN, 0};
  if (poll(&p, 1, 20000) <= 0) return '\0';
  char c = '\0';
  if (read(fd, &c, 1) != 1) return '\0';
  return c;
}

}  // namespace

void HostTest::SetUp() {
  temp_ = std::make_unique<TempDir>();
  root_ = temp_->path();
  ASSERT_EQ(mkdir((root_ + "/host").c_str(), 0777), 0);
  ASSERT_EQ(mkdir((root_ + "/module").c_str(), 0777), 0);

  // Global state is reset before the paths below are written into it, so each test starts from the
  // same values.
  ResetHostState();
  ResetWorldState();
  copy_text(doorpath, sizeof doorpath, root_ + "/module/");
  copy_text(od_control.info_path, sizeof od_control.info_path, root_ + "/host/");
  copy_text(od_control.od_logfile_name, sizeof od_control.od_logfile_name, root_ + "/VOR001.LOG");
  od_control.od_disable_logging = false;
  od_control.user_ansi = false;
  od_control.user_rip = false;
  // The log can only be opened once od_logfile_name points into this test's directory.
  ASSERT_TRUE(kit_log_open());

  set_share_pause(nullptr);
  collected.clear();
  SetReporter(collect);

  // Pending kit and stdio output is flushed first, so nothing written before this test ends up in
  // its capture file.
  kit_flush();
  fflush(stdout);
  capture_path_ = root_ + "/stdout.txt";
  int fd = open(capture_path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  ASSERT_GE(fd, 0);
  // The original standard output is kept so that TearDown can put it back on descriptor 1.
  saved_stdout_ = dup(1);
  dup2(fd, 1);
  close(fd);
  capturing = true;
  captured_ = 0;
}

void HostTest::TearDown() {
  kit_flush();
  // Standard output is restored only when a saved descriptor exists. Setting it to -1 afterwards
  // means it is never restored or closed twice.
  if (saved_stdout_ >= 0) {
    fflush(stdout);
    dup2(saved_stdout_, 1);
    close(saved_stdout_);
    saved_stdout_ = -1;
  }
  capturing = false;
  kit_log_close();
  FreePlayersList();
  set_share_pause(nullptr);
  SetReporter(nullptr);
  temp_.reset();
}

// Returns only what was written since the previous call, with captured_ as the offset. For
// example, 40 bytes on the first call returns all 40 and sets captured_ to 40; 15 more bytes later
// returns just those 15. std::min keeps the start inside a shorter file.
std::string HostTest::TakeOutput() {
  kit_flush();
  std::vector<uint8_t> all = ReadFile(capture_path_);
  std::string text(all.begin() + static_cast<long>(std::min(captured_, all.size())), all.end());
  captured_ = all.size();
  return text;
}

std::vector<HostReport> HostTest::TakeReports() {
  std::vector<HostReport> out;
  // The swap leaves `collected` empty, so each report is returned by only one call.
  out.swap(collected);
  return out;
}

std::string HostTest::LogText() const {
  std::vector<uint8_t> all = ReadFile(root_ + "/VOR001.LOG");
  return std::string(all.begin(), all.end());
}

// Most fields are derived from `seed`, so records made from different seeds differ. For example,
// seed 3 gives hit_points 103, level 4 (1 + 3 % 12) and sex 1 (the low bit).
PlayerRecord MakeCharacter(const char* raw_name, const char* real_name, int seed) {
  PlayerRecord r{};
  copy_text(r.raw_name, sizeof r.raw_name, raw_name);
  copy_text(r.real_name, sizeof r.real_name, real_name);
  // The display name is raw_name with its colour codes removed.
  strip_colour_codes(r.name, sizeof r.name, raw_name);
  const int16_t s = static_cast<int16_t>(seed);
  r.hit_points = static_cast<int16_t>(100 + s);
  r.host_95 = static_cast<int16_t>(-95 - s);
  r.host_97 = static_cast<int16_t>(970 + s);
  r.max_hit_points = static_cast<int16_t>(200 + s);
  r.weapon_number = static_cast<int16_t>(3 + s);
  copy_text(r.weapon_name, sizeof r.weapon_name, "Short Sword " + std::to_string(seed));
  r.seen_master = 5;
  r.forest_fights = static_cast<int16_t>(10 + s);
  r.player_fights = static_cast<int16_t>(2 + s);
  r.gold = 123456 + seed;
  r.bank = -7 - seed;
  r.defense = static_cast<int16_t>(40 + s);
  r.strength = static_cast<int16_t>(50 + s);
  r.charm = static_cast<int16_t>(60 + s);
  r.seen_dragon = 0;
  r.seen_violet = 5;
  r.level = static_cast<int16_t>(1 + seed % 12);
  r.last_day_played = static_cast<int16_t>(300 + s);
  copy_text(r.armour_name, sizeof r.armour_name, "Leather");
  r.armour_number = 2;
  r.dead = 0;
  r.in_inn = 5;
  r.gems = static_cast<int16_t>(7 + s);
  r.experience = 99999 + seed;
  r.sex = static_cast<uint8_t>(seed & 1);
  r.seen_bard = 5;
  r.last_day_reincarnated = static_cast<int16_t>(-1);
  r.lays = static_cast<int16_t>(4 + s);
  r.host_189 = static_cast<int16_t>(0x1234 + s);
  r.on_now = 1;
  r.last_day_on = static_cast<int16_t>(310 + s);
  copy_text(r.time_entered, sizeof r.time_entered, "12:34");
  r.skill_class = 2;
  r.horse = 1;
  copy_text(r.host_203, sizeof r.host_203, "host text " + std::to_string(seed));
  r.married_to = -1;
  r.kids = 2;
  r.game_wins = 1;
  for (int i = 0; i < 3; ++i) {
    r.skill_points[i] = static_cast<uint8_t>(10 * i + seed);
    r.skill_uses[i] = static_cast<uint8_t>(i + 1);
    r.host_254[i] = static_cast<uint8_t>(0xA0 + i);
  }
  r.host_241 = 0xEE;
  r.host_242 = static_cast<int16_t>(-242);
  r.host_244 = -2440000 - seed;
  r.player_kills = static_cast<int16_t>(6 + s);
  r.weird_event = 5;
  r.done_secret = 5;
  r.flirted = 0;
  for (int i = 0; i < 20; ++i) {
    // Every third slot (i = 0, 3, ..., 18) gets the negative id -6 - i, so i = 3 gives -9. The
    // other slots get i + seed.
    r.item_ids[i] = static_cast<int16_t>(i % 3 == 0 ? -6 - i : i + seed);
    r.item_counts[i] = static_cast<int16_t>(i + 1);
  }
  for (int k = 0; k < 6; ++k)
    copy_text(r.desc_lines[k], sizeof r.desc_lines[k],
              "Description line " + std::to_string(k) + " of " + raw_name);
  copy_text(r.death_cry, sizeof r.death_cry, "Argh, " + std::to_string(seed));
  copy_text(r.victory_cry, sizeof r.victory_cry, "Ha! " + std::to_string(seed));
  r.bbs = 0;
  r.day_counter0 = 1;
  r.day_counter1 = 70000;
  r.day_counter2 = 3;
  r.day_counter3 = 4;
  r.resurrections_today = 1;
  r.family_995 = 9;
  // counters_day is made equal to last_day_on, which is 310 + seed.
  r.counters_day = r.last_day_on;
  return r;
}

// A file that cannot be opened reads as an empty vector.
std::vector<uint8_t> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

bool Exists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

// Records are encoded back to back in their given order, record i starting at byte i *
// FULL_RECORD_SIZE.
std::vector<uint8_t> HostFileBytes(const std::vector<PlayerRecord>& records) {
  std::vector<uint8_t> bytes(records.size() * FULL_RECORD_SIZE);
  for (size_t i = 0; i < records.size(); ++i) encode_full_record(records[i], &bytes[i * FULL_RECORD_SIZE]);
  return bytes;
}

std::vector<uint8_t> InventoryFileBytes(const std::vector<PlayerRecord>& records) {
  std::vector<uint8_t> bytes(records.size() * INVENTORY_RECORD_SIZE);
  for (size_t i = 0; i < records.size(); ++i)
    encode_inventory_record(records[i], &bytes[i * INVENTORY_RECORD_SIZE]);
  return bytes;
}

void WriteHostFile(const std::string& path, const std::vector<PlayerRecord>& records) {
  WriteFile(path, HostFileBytes(records));
}

// A forked child opens `path`, creating it if needed, read-write for a write lock and read-only
// otherwise. It takes an OFD lock over the whole file (start and length zero) and answers 'L'.
// Commands go down the `down` pipe, and replies ('L', 'R', 'D') come up the `up` pipe.
LockHolder::LockHolder(const std::string& path, short lock_type, int release_after_ms) {
  int down[2], up[2];
  if (pipe(down) != 0 || pipe(up) != 0) {
    ADD_FAILURE() << "pipe";
    return;
  }
  fflush(stdout);
  pid_ = fork();
  if (pid_ == 0) {
    close(down[1]);
    close(up[0]);
    int fd = open(path.c_str(), (lock_type == F_WRLCK ? O_RDWR : O_RDONLY) | O_CREAT, 0666);
    struct flock fl;
    std::memset(&fl, 0, sizeof fl);
    fl.l_type = lock_type;
    fl.l_whence = SEEK_SET;
    // F_OFD_SETLK does not wait. If the lock is taken elsewhere, the child exits with 2 and never
    // sends 'L'.
    if (fd < 0 || fcntl(fd, F_OFD_SETLK, &fl) != 0) _exit(2);
    char c = 'L';
    if (write(up[1], &c, 1) != 1) _exit(3);
    // In timed mode the child drops the lock by itself after release_after_ms, without reading any
    // command.
    if (release_after_ms >= 0) {
      timespec ts{release_after_ms / 1000, (release_after_ms % 1000) * 1000000L};
      nanosleep(&ts, nullptr);
      c = 'r';
    } else {
      // 'n' renames path + ".new" over the path and keeps the lock on the
      // old file; any other command ends the hold.
      while (read(down[0], &c, 1) == 1 && c == 'n') {
        // path.new replaces the path, while the child's descriptor, and so its lock, stays on the
        // old file. 'R' confirms each rename.
        if (rename((path + ".new").c_str(), path.c_str()) != 0) _exit(4);
        c = 'R';
        if (write(up[1], &c, 1) != 1) _exit(5);
      }
      // After the loop, only an 'x' changes what happens next. A leftover 'R' or 'n' is turned
      // into a plain release.
      if (c == 'R' || c == 'n') c = 'r';
    }
    // With 'x', the replacement is renamed into place while the old file is still locked, and only
    // then is the lock dropped.
    if (c == 'x' && rename((path + ".new").c_str(), path.c_str()) != 0) _exit(4);
    close(fd);
    c = 'D';
    if (write(up[1], &c, 1) != 1) _exit(5);
    _exit(0);
  }
  close(down[0]);
  close(up[1]);
  to_child_ = down[1];
  from_child_ = up[0];
  // In timed mode the child never reads commands, so the write end is closed and Command only
  // waits for 'D'.
  if (release_after_ms >= 0) {
    close(to_child_);
    to_child_ = -1;
  }
  // The constructor blocks (for up to 20 s) until the lock is held, so the test continues knowing
  // the file is locked.
  if (wait_byte(from_child_) != 'L') ADD_FAILURE() << "the child did not take the lock on " << path;
}

LockHolder::~LockHolder() {
  // A holder that is still running is released here, so the child is always reaped.
  if (pid_ > 0) Release();
  if (to_child_ >= 0) close(to_child_);
  if (from_child_ >= 0) close(from_child_);
}

// Once the child has answered 'D', it is reaped and pid_ becomes -1, which makes every later
// Command, Release or ReplaceAndHold do nothing.
void LockHolder::Command(char c) {
  if (pid_ <= 0) return;
  if (to_child_ >= 0) {
    if (write(to_child_, &c, 1) != 1) ADD_FAILURE() << "command to the lock holder";
  }
  if (wait_byte(from_child_) != 'D') ADD_FAILURE() << "the lock holder did not let go";
  int status = 0;
  waitpid(pid_, &status, 0);
  pid_ = -1;
}

void LockHolder::Release() { Command('r'); }

// This can be repeated; each call renames a fresh path.new while the lock stays on the original
// file. It does nothing in timed mode.
void LockHolder::ReplaceAndHold() {
  if (pid_ <= 0 || to_child_ < 0) return;
  char c = 'n';
  if (write(to_child_, &c, 1) != 1) ADD_FAILURE() << "command to the lock holder";
  if (wait_byte(from_child_) != 'R') ADD_FAILURE() << "the lock holder did not rename";
}
void LockHolder::ReplaceAndRelease() { Command('x'); }
