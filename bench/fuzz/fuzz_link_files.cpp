// Fuzzes the readers of the host game's link file INFO.n, its node file
// NODEn.DAT and the configuration file: any text parses without a fault and
// every field read stays NUL-terminated within its size.
#include "fuzz_check.h"
#include <cstdint>
#include <cstring>
#include <string_view>

#include "startup/config_file.h"
#include "startup/dos_text.h"
#include "startup/host_link.h"

namespace {

template <size_t N>
bool Terminated(const char (&text)[N]) {
  return std::memchr(text, '\0', N) != nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const char* text = reinterpret_cast<const char*>(data);
  LinkFile link{};
  ParseLinkFile(text, size, &link);
  FUZZ_CHECK(Terminated(link.handle) && Terminated(link.first_name) && Terminated(link.last_name) &&
         Terminated(link.status_word));
  FUZZ_CHECK(!link.account_ok || link.account >= 0);

  unsigned address = 0;
  char irq = 0;
  ParseNodeFile(text, size, &address, &irq);

  ConfigSettings settings = DefaultConfig();
  ParseConfigText(std::string_view(text, size), &settings);
  (void)FormatConfigText(settings);

  size_t total = 0;
  for (std::string_view line : DosTextLines(std::string_view(text, size))) total += line.size();
  FUZZ_CHECK(total <= size);
  return 0;
}
