// Installing the module into, and removing it from, the host game's
// 3RDPARTY.DAT: bounded line building, append, and a safe rewrite.
#include "kit/regular_file.h"
#include "startup/third_party.h"

#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "startup/dos_text.h"
#include "startup/file_replace.h"

// Fills `out` with the command line the host runs; the " * " leaves the place where the host puts
// the caller's node number.
bool BuildInstallLine(char* out, size_t size, const char* door_path, const char* exe,
                      const char* host_dir, bool major_bbs) {
  // With size 0 nothing can be written, not even the empty string that marks failure.
  if (size == 0) return false;
  int n = snprintf(out, size, "%s%s * %s%s", door_path, exe, host_dir,
                   major_bbs ? " MBBS" : "");
  // snprintf returns the full length it wanted, so n >= size means the line was cut: a
  // 600-character line in 512 bytes gives n 600. The buffer is emptied so no cut command line is
  // used.
  if (n < 0 || static_cast<size_t>(n) >= size) {
    out[0] = '\0';
    return false;
  }
  return true;
}

bool ThirdPartyPath(char* out, size_t size, const char* host_dir) {
  if (size == 0) return false;
  int n = snprintf(out, size, "%s3RDPARTY.DAT", host_dir);
  if (n < 0 || static_cast<size_t>(n) >= size) {
    out[0] = '\0';
    return false;
  }
  // Backslashes become '/', so a DOS-style host directory still works as a path here.
  for (char* p = out; *p != '\0'; ++p)
    if (*p == '\\') *p = '/';
  return true;
}

int InstallThirdPartyEntry(const char* dat_path, const char* install_line,
                           const char* description) {
  // O_APPEND sends every write to the current end of the file.
  int fd = open(dat_path, O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) return -1;

  std::string entry;
  struct stat st;
  bool ok = fstat(fd, &st) == 0;
  off_t size = ok ? st.st_size : 0;
  // Starting at '\n' means an empty or new file gets no leading CR LF.
  char last = '\n';
  if (ok && size > 0) ok = pread(fd, &last, 1, size - 1) == 1;
  // After the Ctrl-Z is cut off, the byte before it is read again to decide on the line end.
  if (ok && last == '\x1a') {
    // A DOS end-of-file mark: readers stop there, so the entry goes before it.
    ok = ftruncate(fd, size - 1) == 0;
    --size;
    last = '\n';
    if (ok && size > 0) ok = pread(fd, &last, 1, size - 1) == 1;
  }
  if (last != '\n') entry = "\r\n";
  entry.append(install_line).append("\r\n").append(description).append("\r\n");
  // After an earlier failure nothing is written, but the descriptor is still closed.
  ok = ok && WriteAll(fd, entry.data(), entry.size());
  if (close(fd) != 0) ok = false;
  return ok ? 0 : -1;
}

UninstallResult UninstallThirdPartyEntry(const char* dat_path, const char* install_line) {
  FILE* f = kit_open_regular(dat_path);
  if (f == nullptr) return UninstallResult::kOpenFailed;
  struct stat st;
  if (fstat(fileno(f), &st) == 0 && static_cast<size_t>(st.st_size) > THIRD_PARTY_FILE_MAX) {
    fclose(f);
    return UninstallResult::kTooLarge;
  }
  // One byte more than the limit is read, so a file that grew after fstat shows as got ==
  // THIRD_PARTY_FILE_MAX + 1.
  std::string text(THIRD_PARTY_FILE_MAX + 1, '\0');
  size_t got = fread(text.data(), 1, text.size(), f);
  fclose(f);
  if (got > THIRD_PARTY_FILE_MAX) return UninstallResult::kTooLargeLater;
  text.resize(got);

  std::string out;
  out.reserve(text.size() + text.size() / 8 + 2);
  bool skip_next = false;
  for (std::string_view line : DosTextLines(text)) {
    if (skip_next) {
      skip_next = false;  // the description of a removed entry
      continue;
    }
    // A matching line sets skip_next, so the description line after it is dropped too.
    if (EqualsNoCase(line, install_line)) {
      skip_next = true;
      continue;
    }
    out.append(line).append("\r\n");
  }
  // A non-zero result means the old file is still in place.
  if (ReplaceFileContents(dat_path, out.data(), out.size()) != 0)
    return UninstallResult::kWriteFailed;
  return UninstallResult::kRemoved;
}
