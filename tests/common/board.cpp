// The board fixture: the module's data files copied in, record files, and
// the programs a test runs on the board.
#include "common/board.h"

#include <filesystem>

// Copies only regular files, skipping the entry named VORNAS. fs::copy_file with default options
// throws when `to` already holds a file of that name, so it expects a fresh directory.
void CopyModuleData(const std::string& to) {
  namespace fs = std::filesystem;
  for (const auto& e : fs::directory_iterator(VORNAS_MODULE_DIR)) {
    const std::string name = e.path().filename().string();
    if (e.is_regular_file() && name != "VORNAS") fs::copy_file(e.path(), fs::path(to) / name);
  }
}

// Clearing running_ first destroys each Terminal, ending its program before the files are removed.
// Only the entries go, so the directory stays for a later SetUp(). Errors land in `ignored`, so a
// busy file does not fail the teardown.
void BoardTest::TearDown() {
  running_.clear();
  std::error_code ignored;
  for (const auto& e : std::filesystem::directory_iterator(dir_.path(), ignored))
    std::filesystem::remove_all(e.path(), ignored);
}

void BoardTest::WriteRecords(const std::string& name, const std::vector<PlayerRecord>& records,
                             const std::string& side_name) {
  WriteWholeFile(file(name), EncodedRecords(records));
  // An empty side_name skips the side file, leaving any existing one untouched.
  if (!side_name.empty()) WriteWholeFile(file(side_name), EncodedSideRecords(records));
}

PlayerRecord BoardTest::Stored(const std::string& name, int index, const std::string& side_name) const {
  // With no side name, an empty string is passed, so the record decodes without a pack.
  return DecodedRecord(ReadWholeFile(file(name)), index,
                       side_name.empty() ? std::string() : ReadWholeFile(file(side_name)));
}

Terminal& BoardTest::Start(Terminal::Options options) {
  // Clearing running_ destroys the earlier Terminals, ending those programs before the new one
  // starts.
  running_.clear();
  return StartBeside(std::move(options));
}

Terminal& BoardTest::StartBeside(Terminal::Options options) {
  if (options.cwd.empty()) options.cwd = dir_.path();
  // running_ owns the Terminal, so the returned reference stays valid until the next Start() or
  // TearDown().
  running_.push_back(std::make_unique<Terminal>(options));
  return *running_.back();
}
