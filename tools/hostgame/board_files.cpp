// The stand-in's board files: whole-file helpers, locked record updates of
// PLAYER.DAT, the host day and the fairy flags.
#include "board_files.h"

#include <strings.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "host/record_codec.h"
#include "host/share.h"
#include "host/state.h"
#include "kit/od.h"

namespace fs = std::filesystem;

// The directory is made absolute and canonical as far as it exists, and a slash is ensured at the
// end so the paths can be joined as strings. For example, "/b" gives "/b/yolm/" for the host and
// "/b/yolm/qelvara/" for the module.
BoardPaths PathsOf(const char* dir) {
  std::string root = fs::weakly_canonical(fs::absolute(dir)).string();
  if (root.empty() || root.back() != '/') root += '/';
  return {root + "yolm/", root + "yolm/qelvara/"};
}

// An unreadable or missing file yields an empty string, with no error told apart. HostDay and the
// fairy flags treat that as the default.
std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

bool WriteWholeFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
  return static_cast<bool>(out);
}

// Counts only whole records, so a trailing partial record is not counted, and a missing file gives
// 0.
int CountPlayers(const BoardPaths& p) {
  std::error_code ec;
  auto size = fs::file_size(p.host + "PLAYER.DAT", ec);
  return ec ? 0 : static_cast<int>(size / FULL_RECORD_SIZE);
}

namespace {

// PLAYER.DAT opened for update under the module's write lock.
SharedFile OpenPlayers(const BoardPaths& p) {
  return SharedFile(gopen((p.host + "PLAYER.DAT").c_str(), 0, SH_DENYRW));
}

// Record `account` starts at account × FULL_RECORD_SIZE. A short read past the end returns false,
// which is also what ends UpdateEveryPlayer's loop. The record is cleared before decoding, and the
// account number comes from the position.
bool ReadAt(FILE* f, int account, PlayerRecord& r) {
  uint8_t bytes[FULL_RECORD_SIZE];
  if (std::fseek(f, static_cast<long>(account) * FULL_RECORD_SIZE, SEEK_SET) != 0 ||
      std::fread(bytes, 1, sizeof bytes, f) != sizeof bytes)
    return false;
  r = PlayerRecord{};
  decode_full_record(bytes, r);
  r.account = static_cast<int16_t>(account);
  return true;
}

bool WriteAt(FILE* f, int account, const PlayerRecord& r) {
  uint8_t bytes[FULL_RECORD_SIZE];
  encode_full_record(r, bytes);
  return std::fseek(f, static_cast<long>(account) * FULL_RECORD_SIZE, SEEK_SET) == 0 &&
         std::fwrite(bytes, 1, sizeof bytes, f) == sizeof bytes;
}

}  // namespace

// The file stays open under its lock across the read, the change and the write, so no other writer
// can slip in between.
bool UpdatePlayer(const BoardPaths& p, int account,
                  const std::function<void(PlayerRecord&)>& change) {
  SharedFile f = OpenPlayers(p);
  PlayerRecord r;
  if (!f || !ReadAt(f.get(), account, r)) return false;
  change(r);
  return WriteAt(f.get(), account, r) && std::fflush(f.get()) == 0;
}

// The count of rewritten records is returned, or -1 on any failure. A change that returns false
// leaves its record unwritten.
int UpdateEveryPlayer(const BoardPaths& p, const std::function<bool(PlayerRecord&)>& change) {
  SharedFile f = OpenPlayers(p);
  if (!f) return -1;
  int changed = 0;
  PlayerRecord r;
  for (int account = 0; ReadAt(f.get(), account, r); ++account) {
    if (strcasecmp(r.name, "X") == 0) continue;  // a deleted record
    if (!change(r)) continue;
    if (!WriteAt(f.get(), account, r)) return -1;
    ++changed;
  }
  return std::fflush(f.get()) == 0 ? changed : -1;
}

// A missing or empty file parses as 0, which falls outside 1 to 32767 and gives day 1.
int16_t HostDay(const BoardPaths& p) {
  long day = std::strtol(ReadWholeFile(p.host + "HOSTDAY.TXT").c_str(), nullptr, 10);
  return day >= 1 && day <= 32767 ? static_cast<int16_t>(day) : 1;
}

bool SetHostDay(const BoardPaths& p, int16_t day) {
  return WriteWholeFile(p.host + "HOSTDAY.TXT", std::to_string(day) + "\n");
}

// FAIRY.DAT holds one byte per account, where 1 means the account has a fairy. Accounts past the
// file's end have none.
bool HasFairy(const BoardPaths& p, int account) {
  std::string flags = ReadWholeFile(p.host + "FAIRY.DAT");
  return account >= 0 && static_cast<size_t>(account) < flags.size() && flags[account] == 1;
}

// The file grows with zero bytes as needed; for example, account 4 in a 2-byte file makes it 5
// bytes.
bool SetFairy(const BoardPaths& p, int account, bool fairy) {
  if (account < 0) return false;
  std::string flags = ReadWholeFile(p.host + "FAIRY.DAT");
  if (flags.size() <= static_cast<size_t>(account)) flags.resize(account + 1, '\0');
  flags[account] = fairy ? 1 : 0;
  return WriteWholeFile(p.host + "FAIRY.DAT", flags);
}

// Points the module's global paths at this board, so module code run afterwards reads and writes
// its files there.
void UseBoard(const BoardPaths& p) {
  std::snprintf(doorpath, sizeof doorpath, "%s", p.module.c_str());
  std::snprintf(od_control.info_path, sizeof od_control.info_path, "%s", p.host.c_str());
  od_control.od_disable_logging = true;
}
