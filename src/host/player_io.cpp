// GetPlayerInfo and WritePlayerInfo: one record and its side record per call,
// read whole into a scratch copy and committed only when the record was read.
#include "host/player_io.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cassert>
#include <cstdio>
#include <string>
#include <vector>

#include "host/day_file.h"
#include "host/host_log.h"
#include "host/io_seam.h"
#include "host/record_codec.h"
#include "host/record_files.h"
#include "host/report.h"
#include "host/saturate.h"
#include "host/share.h"
#include "kit/od.h"
#include "host/state.h"

namespace {

int64_t g_gold_in_play = 0;  // see SetGoldInPlay

// The caller's own record in the host player file.
bool is_caller_record(int16_t account, int16_t selector) {
  return selector == kPlayerFile && account == player.account;
}

bool side_unread(const PlayerRecord& record, int16_t account, int16_t selector) {
  return record.side_unread && record.unread_side_account == account &&
         record.unread_side_selector == selector;
}

void show_invalid_account(int16_t account) {
  od_printf("`Bright red`%d is an Invalid Account Number!`dark green` List players for account numbers.\n\r",
            account);
}

// Reads record `account` (records of `size` bytes) with one pread on the
// stream's descriptor; false when the file does not hold the whole record.
bool read_at(FILE* f, int16_t account, size_t size, uint8_t* buf) {
  if (account < 0) return false;
  const off_t at = static_cast<off_t>(account) * static_cast<off_t>(size);
  return io_pread(fileno(f), buf, size, at) == static_cast<ssize_t>(size);
}

bool write_at(FILE* f, int16_t account, size_t size, const uint8_t* buf) {
  const off_t at = static_cast<off_t>(account) * static_cast<off_t>(size);
  return io_pwrite(fileno(f), buf, size, at) == static_cast<ssize_t>(size);
}

// Result of reading the side record into `rec`.
struct SideRead {
  bool unread;     // the side file could not be opened
};

SideRead read_inventory(PlayerRecord& rec, int16_t account, const std::string& path) {
  SharedFile f(gopen(path.c_str(), 0, SH_DENYWR));
  if (!f) {
    apply_side_defaults(rec, "A lonely Warrior", true, thisbbs);
    // Defaults that were never read are not written back as the character's.
    return {true};
  }
  uint8_t buf[INVENTORY_RECORD_SIZE];
  const bool whole = read_at(f.get(), account, sizeof buf, buf);
  f.reset();
  const uint8_t mark = whole ? decode_inventory_record(buf, rec) : 0;
  if (!whole || mark != static_cast<uint8_t>(rec.real_name[0])) {
    // The account changed hands (or is new): the old owner's telegrams go.
    const std::string telegrams = module_dir() + std::to_string(account) + ".MSG";
    if (file_exists(telegrams.c_str())) unlink(telegrams.c_str());
    apply_side_defaults(rec, "A lonely warrior.", true, thisbbs);
  }
  return {false};
}

// A description file that cannot be opened is reported and fails the read;
// the side fields in memory stay as they were, and since they are not this
// character's, the writer leaves the side record alone.
SideRead read_description(PlayerRecord& rec, int16_t account, const std::string& path) {
  SharedFile f(gopen(path.c_str(), 0, SH_DENYWR));
  if (!f) {
    ReportOpenError(OpenReport::kShowAndLog, path);
    return {true};
  }
  // A short read leaves the fields it did not reach as they were in memory.
  uint8_t buf[DESCRIPTION_RECORD_SIZE];
  encode_description_record(rec, buf);
  const bool whole = read_at(f.get(), account, sizeof buf, buf);
  f.reset();
  const uint8_t mark = decode_description_record(buf, rec);
  if (!whole || mark != static_cast<uint8_t>(rec.real_name[0]))
    apply_side_defaults(rec, "A lonely warrior.", false, thisbbs);  // counters stay as read
  return {false};
}

void report_write_open_error(const std::string& path) {
  ReportOpenError(OpenReport::kBrightRedAndLog, path);
}

// The log block of the guard that keeps non-player characters out of the
// host player file.
void log_npc_guard(const PlayerRecord& record) {
  const char* program = od_control.od_prog_name[0] != '\0' ? od_control.od_prog_name : PROGRAM_NAME;
  host_log("ERROR: Attempt to write NPC data to PLAYER.DAT has been stopped");
  host_log("Please report this to the maintainer of this module");
  host_log("Please include a copy of this log file with the information below");
  host_log("Program: %s", program);
  host_log("Account->NPC: %d Account->Real Name: %s", record.is_npc, record.real_name);
  host_log("Account->Name: %s", record.name);
  host_log("Player->Real Name: %s  Player->Name: %s", player.real_name, player.name);
  host_log("Opponent->Real Name: %s  Opponent->Name: %s", opponent.real_name, opponent.name);
}

}  // namespace

RecordRead ReadPlayerRecord(PlayerRecord& record, int16_t account, int16_t selector) {
  read_current_day();
  const RecordFiles files = record_files(selector, false);
  // A character read from this board's own files belongs to this board.
  record.bbs = files.other_board ? static_cast<int16_t>(selector - kOtherBoardBase) : thisbbs;
  record.account = account;
  record.is_npc = selector == kNpcFile ? 1 : 0;

  const char* path = files.record_path.c_str();
  if (!file_exists(path)) {
    if (!(files.other_board && selector - kOtherBoardBase == thisbbs)) {
      ReportOpenError(OpenReport::kShowAndLog, path);
    }
    return RecordRead::kNotRead;
  }
  uint8_t buf[FULL_RECORD_SIZE];
  {
    SharedFile f(gopen(path, 0, SH_DENYWR));
    if (!f) {
      ReportOpenError(OpenReport::kShowAndLog, path);
      return RecordRead::kNotRead;
    }
    if (!read_at(f.get(), account, files.record_size, buf)) {
      show_invalid_account(account);
      return RecordRead::kNotRead;
    }
  }

  // Decode into a copy so that a failure below never leaves half a record.
  PlayerRecord scratch = record;
  if (files.record_size == FULL_RECORD_SIZE)
    decode_full_record(buf, scratch);
  else
    decode_short_record(buf, scratch);

  SideRead side{false};
  if (files.side == SideFile::Inventory)
    side = read_inventory(scratch, account, files.side_path);
  else if (files.side == SideFile::Description)
    side = read_description(scratch, account, files.side_path);

  record = scratch;
  record.side_unread = side.unread;
  record.unread_side_account = account;
  record.unread_side_selector = selector;
  return side.unread ? RecordRead::kReadSideUnread : RecordRead::kRead;
}

int16_t GetPlayerInfo(PlayerRecord& record, int16_t account, int16_t selector) {
  const RecordRead read = ReadPlayerRecord(record, account, selector);
  if (read == RecordRead::kNotRead) return -1;
  // An unopened description file fails the read; an unopened inventory file
  // gives the defaults and counts as read.
  if (read == RecordRead::kReadSideUnread && record_files(selector, false).side == SideFile::Description)
    return -1;
  return 0;
}

void SetGoldInPlay(int64_t amount) {
  assert(amount >= 0 && "a stake is never negative");
  g_gold_in_play = amount;
}

int64_t GoldInPlay() { return g_gold_in_play; }

namespace {
StoredCallerView stored_caller_view = nullptr;
}  // namespace

void SetStoredCallerView(StoredCallerView view) { stored_caller_view = view; }

namespace {

// The side record of `record` (its pack or its description) to its file; true
// when there is none to write or it was written.
bool write_side(PlayerRecord& record, int16_t account, int16_t selector, const RecordFiles& files) {
  if (files.side == SideFile::None || side_unread(record, account, selector)) return true;
  SharedFile f(gopen(files.side_path.c_str(), 0, SH_DENYRW));
  if (!f) {
    report_write_open_error(files.side_path);
    return false;
  }
  bool written;
  if (files.side == SideFile::Inventory) {
    uint8_t buf[INVENTORY_RECORD_SIZE];
    encode_inventory_record(record, buf);
    written = write_at(f.get(), account, sizeof buf, buf);
  } else {
    uint8_t buf[DESCRIPTION_RECORD_SIZE];
    encode_description_record(record, buf);
    written = write_at(f.get(), account, sizeof buf, buf);
  }
  if (!written) host_log("ERROR Writing: %s", files.side_path.c_str());
  return written;
}

// The record itself to its file.
bool write_main(PlayerRecord& record, int16_t account, int16_t selector, const RecordFiles& files) {
  SharedFile f(gopen(files.record_path.c_str(), 0, SH_DENYRW));
  if (!f) {
    report_write_open_error(files.record_path);
    return false;
  }
  if (selector == kPlayerFile) {
    struct stat st;
    const off_t end = static_cast<off_t>(account + 1) * static_cast<off_t>(files.record_size);
    if (fstat(fileno(f.get()), &st) != 0 || st.st_size < end) {
      show_invalid_account(account);
      host_log("ERROR: Account %d is past the end of %s; %s was not written", account,
               files.record_path.c_str(), record.name);
      return false;
    }
  }
  uint8_t buf[FULL_RECORD_SIZE];
  const bool view = &record == &player && stored_caller_view != nullptr;
  if (is_caller_record(account, selector) && (g_gold_in_play != 0 || view)) {
    // The caller as the disk may hold him: a stake still his, no
    // temporary bonus.
    PlayerRecord on_disk = record;
    on_disk.gold = AddGold(on_disk.gold, g_gold_in_play);
    if (view) stored_caller_view(on_disk);
    encode_full_record(on_disk, buf);
  } else if (files.record_size == FULL_RECORD_SIZE) {
    encode_full_record(record, buf);
  } else {
    encode_short_record(record, buf);
  }
  if (!write_at(f.get(), account, files.record_size, buf)) {
    host_log("ERROR Writing: %s", files.record_path.c_str());
    return false;
  }
  return true;
}

}  // namespace

bool WritePlayerInfo(PlayerRecord& record, int16_t account, int16_t selector, WriteOrder order) {
  if (account < 0) {
    show_invalid_account(account);
    host_log("ERROR: Account %d is invalid; %s was not written", account, record.name);
    return false;
  }
  write_current_day();

  if (selector == kPlayerFile && (record.is_npc == 1 || g_strstr(record.real_name, "NPC"))) {
    log_npc_guard(record);
    return false;
  }

  const RecordFiles files = record_files(selector, true);
  // PLAYER.DAT belongs to the host game: it is never created nor extended.
  if (selector == kPlayerFile && !file_exists(files.record_path.c_str())) {
    report_write_open_error(files.record_path);
    return false;
  }
  if (order == WriteOrder::kSideFirst && !write_side(record, account, selector, files)) return false;
  if (!write_main(record, account, selector, files)) return false;
  if (files.other_board) record.bbs = static_cast<int16_t>(selector - kOtherBoardBase);
  if (order == WriteOrder::kSideFirst) return true;
  return write_side(record, account, selector, files);
}
