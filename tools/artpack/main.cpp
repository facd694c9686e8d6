// artpack: builds the screen archives and the help file from the readable
// sources in data/, and unpacks an archive or help file back into sources.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "art_lines.h"
#include "art_rules.h"
#include "ui/archive_format.h"

namespace fs = std::filesystem;

namespace {

// Archive file names for the executable "VORNAS".
constexpr const char* ARCHIVE_PREFIX = "VORN";
constexpr const char* HELP_FILE = "VORNHELP.DAT";

// The usage text: on stdout for --help, on stderr after a wrong command.
int usage(FILE* out = stderr) {
  // Prints the usage text to `out` and returns the exit code: 0 when the text was asked for on
  // stdout, 2 after a wrong command on stderr.
  std::fprintf(out,
               "usage: artpack build OUTDIR SCREENSDIR HELPFILE\n"
               "       artpack unpack ARCHIVE OUTDIR\n"
               "build writes VORNANS.ART, VORNASC.ART, VORNRIP.ART and VORNHELP.DAT from\n"
               "SCREENSDIR/NAME.ANS, NAME.ASC, NAME.RIP and the help source; unpack writes\n"
               "an archive's screens as OUTDIR/NAME.ext, a help file as OUTDIR/vornhelp.txt\n");
  return out == stdout ? 0 : 2;
}

// Reads the whole file as raw bytes. It returns false only when the file cannot be opened, and an
// empty file gives an empty string and true.
bool read_file(const fs::path& path, std::string& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  bytes = s.str();
  return true;
}

// Writes beside the target and renames, so a failed run leaves no half file.
bool write_file(const fs::path& path, const std::string& bytes) {
  // The temporary file sits beside the target, so the rename stays within one directory. A `.tmp`
  // left by an earlier run is truncated and reused.
  fs::path temp = path;
  temp += ".tmp";
  {
    // The inner scope closes the stream, which flushes the bytes before the rename moves the file
    // into place.
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) return false;
  }
  // The error-code form of rename turns a failure into false instead of an exception.
  std::error_code ec;
  fs::rename(temp, path, ec);
  return !ec;
}

// Upper-cases ASCII letters only and leaves every other byte as it is. Screen names and extensions
// are compared in this form, so "Title.ans" and "TITLE.ANS" count as one.
std::string upper(std::string s) {
  for (char& c : s) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return s;
}

// A screen name that is safe and plain as a file name: letters, digits, '_'
// and '-', at most 64 characters.
bool plain_name(const std::string& name) {
  // The rule is checked both when building and when unpacking, so a section name read from an
  // archive can never reach outside OUTDIR.
  if (name.empty() || name.size() > 64) return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
           c == '_' || c == '-';
  });
}

// Appends one stored line and its CR LF; false (with the message printed)
// when the text cannot be stored.
bool add_line(std::string& archive, const std::string& prefix, const std::string& text,
              const std::string& where) {
  // `why` stays empty when scrambling succeeds, and then the only possible failure is length. The
  // prefix ("@#" on a mark line) counts toward ARCHIVE_MAX_LINE. On failure nothing is appended to
  // `archive`.
  std::string stored, why;
  if (!archive_scramble(text, stored, &why) ||
      prefix.size() + stored.size() > ARCHIVE_MAX_LINE) {
    if (why.empty()) why = "the line is too long to store";
    std::fprintf(stderr, "artpack: %s: %s\n", where.c_str(), why.c_str());
    return false;
  }
  archive += prefix;
  archive += stored;
  archive += "\r\n";
  return true;
}

// The first pass collects the sources under their upper-cased names. This rejects names that
// differ only in case and makes the archive's order sorted by those keys. Only files whose
// upper-cased extension equals "." + the form's extension are taken, so the extension is expected
// in upper case.
bool build_archive(const fs::path& outdir, const fs::path& screens, ScreenForm form) {
  const std::string ext = form_extension(form);
  std::map<std::string, fs::path> sources;  // upper-case name -> file, sorted
  std::error_code ec;
  // When the directory cannot be opened, the loop does not run and `ec` is reported below.
  for (const fs::directory_entry& entry : fs::directory_iterator(screens, ec)) {
    if (!entry.is_regular_file()) continue;
    fs::path p = entry.path();
    if (upper(p.extension().string()) != "." + ext) continue;
    std::string name = p.stem().string();
    if (!plain_name(name)) {
      std::fprintf(stderr, "artpack: %s: screen name must be letters, digits, '_' or '-'\n",
                   p.string().c_str());
      return false;
    }
    if (!sources.emplace(upper(name), p).second) {
      std::fprintf(stderr, "artpack: %s: a screen of that name (any case) exists already\n",
                   p.string().c_str());
      return false;
    }
  }
  if (ec) {
    std::fprintf(stderr, "artpack: %s: %s\n", screens.string().c_str(), ec.message().c_str());
    return false;
  }

  // A read failure stops at once. Rule faults and unstorable lines only clear `ok`, so every fault
  // of every screen is printed before the build gives up without writing the archive.
  std::string archive;
  bool ok = true;
  for (const auto& [key, path] : sources) {
    std::string bytes;
    if (!read_file(path, bytes)) {
      std::fprintf(stderr, "artpack: %s: cannot read\n", path.string().c_str());
      return false;
    }
    for (const ArtFault& f : check_screen_rules(bytes, form)) {
      std::fprintf(stderr, "artpack: %s:%d: row %d, column %d: %s\n", path.string().c_str(),
                   f.line, f.row, f.column, f.what.c_str());
      ok = false;
    }
    // Each screen opens with a mark line holding its name in its own case. The call stands before
    // `&& ok` so that it still runs, and prints its message, after an earlier failure.
    ok = add_line(archive, "@#", path.stem().string(), path.string() + ": screen name") && ok;
    for (const SourceLine& line : split_screen(bytes, form)) {
      std::string where = path.string() + ":" + std::to_string(line.number);
      ok = add_line(archive, "", line.text, where) && ok;
    }
  }
  if (!ok) return false;
  // For example, the extension ANS gives VORNANS.ART.
  fs::path out = outdir / (std::string(ARCHIVE_PREFIX) + ext + ".ART");
  if (!write_file(out, archive)) {
    std::fprintf(stderr, "artpack: %s: cannot write\n", out.string().c_str());
    return false;
  }
  return true;
}

// A help entry is stored as its keyword lines, each marked with "@#", followed by its unmarked
// answer lines. The parser's error text is printed right after "path:".
bool build_help(const fs::path& outdir, const fs::path& source) {
  std::string bytes, error;
  if (!read_file(source, bytes)) {
    std::fprintf(stderr, "artpack: %s: cannot read\n", source.string().c_str());
    return false;
  }
  std::vector<HelpEntry> entries;
  if (!parse_help(bytes, entries, error)) {
    std::fprintf(stderr, "artpack: %s:%s\n", source.string().c_str(), error.c_str());
    return false;
  }
  std::string help;
  bool ok = true;
  for (const HelpEntry& entry : entries) {
    for (const SourceLine& k : entry.keywords) {
      ok = add_line(help, "@#", k.text, source.string() + ":" + std::to_string(k.number)) && ok;
    }
    for (const SourceLine& a : entry.answer) {
      ok = add_line(help, "", a.text, source.string() + ":" + std::to_string(a.number)) && ok;
    }
  }
  if (!ok) return false;
  fs::path out = outdir / HELP_FILE;
  if (!write_file(out, help)) {
    std::fprintf(stderr, "artpack: %s: cannot write\n", out.string().c_str());
    return false;
  }
  return true;
}

// A failure to create OUTDIR is not reported here but shows up as a write failure later. All four
// outputs are attempted even when one fails, and the exit code is 1 if any of them failed.
int build(const fs::path& outdir, const fs::path& screens, const fs::path& help) {
  std::error_code ec;
  fs::create_directories(outdir, ec);
  bool ok = build_archive(outdir, screens, ScreenForm::Rip);
  ok = build_archive(outdir, screens, ScreenForm::Ansi) && ok;
  ok = build_archive(outdir, screens, ScreenForm::Plain) && ok;
  ok = build_help(outdir, help) && ok;
  return ok ? 0 : 1;
}

// Reads every stored line of an archive or help file, as the module does.
bool read_stored(const fs::path& path, std::vector<std::string>& lines) {
  // Lines are read until archive_read_line returns false. Only a failure to open the file makes
  // the result false.
  FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return false;
  std::string line;
  while (archive_read_line(f, line)) lines.push_back(line);
  std::fclose(f);
  return true;
}

// Mark lines start sections. `keep` is cleared at every mark, so lines after an empty or repeated
// name, and lines before the first mark, are dropped. A name that is not plain stops the unpack
// before any file is written. A repeated name (any case) only warns, and the first section wins.
int unpack_screens(const std::vector<std::string>& stored, const fs::path& outdir,
                   ScreenForm form, const std::string& archive) {
  struct Section {
    std::string name;
    std::vector<std::string> lines;
  };
  std::vector<Section> sections;
  std::set<std::string> seen;  // upper-case names of the sections kept
  bool keep = false;
  for (std::string line : stored) {
    if (archive_is_mark(line)) {
      line.erase(0, 2);
      archive_restore(line);
      keep = false;
      if (line.empty()) continue;  // the module skips such sections too
      if (!plain_name(line)) {
        std::fprintf(stderr, "artpack: %s: section name \"%s\" is not a plain file name\n",
                     archive.c_str(), line.c_str());
        return 1;
      }
      if (!seen.insert(upper(line)).second) {
        std::fprintf(stderr, "artpack: %s: later section \"%s\" skipped (the module shows the first)\n",
                     archive.c_str(), line.c_str());
        continue;
      }
      sections.push_back({line, {}});
      keep = true;
      continue;
    }
    if (!keep) continue;
    archive_restore(line);
    sections.back().lines.push_back(line);
  }
  // Files are written only after the whole archive has been parsed. A write failure stops the
  // loop, and the files written before it stay.
  for (const Section& s : sections) {
    fs::path out = outdir / (s.name + "." + form_extension(form));
    if (!write_file(out, join_screen(s.lines, form))) {
      std::fprintf(stderr, "artpack: %s: cannot write\n", out.string().c_str());
      return 1;
    }
  }
  return 0;
}

// A mark that follows an answer line starts a new entry, while consecutive marks collect into one
// entry's keywords. For example, @#A, @#B, x, @#C gives {A, B: x} and {C: no answer}, and the
// second entry is left out below. Answer lines before the first mark are dropped.
int unpack_help(const std::vector<std::string>& stored, const fs::path& outdir) {
  // Line numbers only serve messages about a source; unpacked lines have none.
  std::vector<HelpEntry> entries;
  bool in_answer = false;
  for (std::string line : stored) {
    bool mark = archive_is_mark(line);
    if (mark) line.erase(0, 2);
    archive_restore(line);
    if (mark) {
      if (entries.empty() || in_answer) entries.emplace_back();
      entries.back().keywords.push_back({0, line});
      in_answer = false;
    } else if (!entries.empty()) {
      entries.back().answer.push_back({0, line});
      in_answer = true;
    }
  }
  // A keyword group with no answer line cannot be written as a source (and
  // answers nothing in the module either).
  size_t dropped = std::erase_if(entries, [](const HelpEntry& e) { return e.answer.empty(); });
  // The count covers only the dropped entries; the rest are still written.
  if (dropped > 0) {
    std::fprintf(stderr, "artpack: %zu keyword group(s) without an answer left out\n", dropped);
  }
  fs::path out = outdir / "vornhelp.txt";
  if (!write_file(out, format_help(entries))) {
    std::fprintf(stderr, "artpack: %s: cannot write\n", out.string().c_str());
    return 1;
  }
  return 0;
}

// The type is chosen from the upper-cased file name's ending, so "vornans.art" unpacks as ANSI
// screens. OUTDIR is created once the file has been read, even if the name then matches no known
// type.
int unpack(const fs::path& archive, const fs::path& outdir) {
  std::vector<std::string> stored;
  if (!read_stored(archive, stored)) {
    std::fprintf(stderr, "artpack: %s: cannot read\n", archive.string().c_str());
    return 1;
  }
  std::error_code ec;
  fs::create_directories(outdir, ec);
  std::string name = upper(archive.filename().string());
  auto ends = [&name](const char* tail) {
    std::string t = tail;
    return name.size() >= t.size() && name.compare(name.size() - t.size(), t.size(), t) == 0;
  };
  if (ends("RIP.ART")) return unpack_screens(stored, outdir, ScreenForm::Rip, archive.string());
  if (ends("ANS.ART")) return unpack_screens(stored, outdir, ScreenForm::Ansi, archive.string());
  if (ends("ASC.ART")) return unpack_screens(stored, outdir, ScreenForm::Plain, archive.string());
  if (ends(".DAT")) return unpack_help(stored, outdir);
  std::fprintf(stderr,
               "artpack: %s: not an archive name (*RIP.ART, *ANS.ART, *ASC.ART or a help *.DAT)\n",
               archive.string().c_str());
  return 1;
}

}  // namespace

// The exit codes are 0 for success or help, 1 when building or unpacking fails, and 2 for a wrong
// command. "help", "-h" and "--help" are honoured only as the sole argument.
int main(int argc, char** argv) {
  if (argc < 2) return usage();
  std::string command = argv[1];
  if (argc == 2 && (command == "--help" || command == "-h" || command == "help"))
    return usage(stdout);
  if (command == "build" && argc == 5) return build(argv[2], argv[3], argv[4]);
  if (command == "unpack" && argc == 4) return unpack(argv[2], argv[3]);
  return usage();
}
