// Screen files: RIP scripts raw, ANSI art through the interpreter, text with
// its line ends made CR LF; a key stops the display at the next line end.
#include <strings.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <memory>

#include "kit/od.h"
#include "kit/regular_file.h"
#include "kit/output.h"

namespace {

enum class FileForm { kRip, kAnsi, kText };

FileForm form_of(const char* filename) {
  const char* slash = std::strrchr(filename, '/');
  const char* base = slash != nullptr ? slash + 1 : filename;
  const char* dot = std::strrchr(base, '.');
  if (dot != nullptr && strcasecmp(dot, ".RIP") == 0) return FileForm::kRip;
  if (dot != nullptr && strcasecmp(dot, ".ANS") == 0) return FileForm::kAnsi;
  return FileForm::kText;
}

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

// Sends one piece of the file in its form.  `last` is the byte sent before
// the piece (text form: an LF not preceded by CR becomes CR LF; ESC, which
// would turn plain text into terminal commands, is left out).
void send_piece(FileForm form, const char* bytes, size_t n, char* last) {
  if (n == 0) return;
  if (form == FileForm::kRip) {
    kit_send_raw(bytes, n);
  } else if (form == FileForm::kAnsi) {
    kit_send(bytes, n);
  } else {
    size_t start = 0;
    for (size_t i = 0; i < n; ++i) {
      if (bytes[i] == '\n' && *last != '\r') {
        kit_send(bytes + start, i - start);
        kit_send("\r\n", 2);
        start = i + 1;
      } else if (bytes[i] == '\x1b') {
        kit_send(bytes + start, i - start);
        start = i + 1;
      }
      *last = bytes[i];
    }
    kit_send(bytes + start, n - start);
    return;
  }
  *last = bytes[n - 1];
}

}  // namespace

// Reads the file in chunks; Ctrl-Z ends it.  After every line end a waiting
// key (consumed) stops the display there.
bool od_send_file(const char* filename) {
  if (filename == nullptr) {
    od_control.od_error = ERR_FILEOPEN;
    return false;
  }
  std::unique_ptr<std::FILE, FileCloser> file(kit_open_regular(filename));
  if (!file) {
    od_control.od_error = ERR_FILEOPEN;
    return false;
  }
  const FileForm form = form_of(filename);
  char chunk[4096];
  char last = 0;
  bool stopped = false, at_end = false;
  while (!stopped && !at_end) {
    size_t n = std::fread(chunk, 1, sizeof chunk, file.get());
    if (n == 0) break;
    if (const void* eof = std::memchr(chunk, 0x1A, n)) {
      n = static_cast<size_t>(static_cast<const char*>(eof) - chunk);
      at_end = true;
    }
    size_t start = 0;
    for (size_t i = 0; i < n && !stopped; ++i) {
      if (chunk[i] != '\n') continue;
      send_piece(form, chunk + start, i + 1 - start, &last);
      start = i + 1;
      stopped = od_get_key(false) != 0;
    }
    if (!stopped) send_piece(form, chunk + start, n - start, &last);
  }
  kit_flush();
  return true;
}
