// Kit demo start-up and screen snapshots for the
// through-the-terminal kit tests.
#include "kit_env.h"

#include <stdio.h>

// The demo binary goes first in argv, followed by the test's arguments, and it runs in this test's
// temporary directory; the caller owns the returned terminal.
std::unique_ptr<Terminal> KitEnv::start(const std::vector<std::string>& args,
                                        const std::vector<std::string>& env,
                                        bool cp437_wire) const {
  Terminal::Options o;
  o.argv.push_back(KITDEMO_BINARY);
  o.argv.insert(o.argv.end(), args.begin(), args.end());
  o.env = env;
  o.cwd = dir_.path();
  o.cp437_wire = cp437_wire;
  return std::make_unique<Terminal>(o);
}

Snapshot snapshot(const Terminal& t, int first, int last) {
  Snapshot s;
  s.first = first;
  s.last = last;
  // Cells are stored row by row, 80 per row, so index i is row first + i/80, column i%80 + 1.
  for (int r = first; r <= last; ++r)
    for (int c = 1; c <= 80; ++c) s.cells.push_back(t.cell(r, c));
  return s;
}

std::string snapshot_diff(const Snapshot& want, const Snapshot& got) {
  if (want.first != got.first || want.cells.size() != got.cells.size()) return "different rows";
  std::string out;
  int total = 0;
  for (size_t i = 0; i < want.cells.size(); ++i) {
    const TermCell& a = want.cells[i];
    const TermCell& b = got.cells[i];
    if (a.text == b.text && a.attr == b.attr) continue;
    ++total;
    // Every difference is counted, but only the first eight are written out; with twelve differing
    // cells the output has eight lines and then "... 12 cells differ".
    if (total > 8) continue;
    char line[120];
    snprintf(line, sizeof line, "%d,%d: '%s'/%02X vs '%s'/%02X\n",
             want.first + static_cast<int>(i / 80), static_cast<int>(i % 80) + 1, a.text.c_str(),
             a.attr, b.text.c_str(), b.attr);
    out += line;
  }
  if (total > 8) out += "... " + std::to_string(total) + " cells differ\n";
  return out;
}

int find_row(const Terminal& t, const std::string& prefix) {
  // Rows are scanned from the top, so the earliest match wins; 0 can never be a real row.
  for (int r = 1; r <= 25; ++r)
    if (t.row(r).starts_with(prefix)) return r;
  return 0;
}
