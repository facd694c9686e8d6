// The differential fuzz of the kit's shadow screen against libvterm: the
// piece generator and the run that compares the two screens.
#include "ansi_fuzz.h"

#include <fcntl.h>
#include <unistd.h>

#include "kit/od.h"
#include "kit/output.h"
#include "kit/shadow.h"
#include "kit/wire.h"
#include "ref_terminal.h"

namespace {

// Returns a value in 0..n-1 by taking the generator's raw output modulo n, so n must be positive;
// for example, pick(gen, 6) gives 0 to 5.
int pick(std::mt19937& gen, int n) { return static_cast<int>(gen() % static_cast<unsigned>(n)); }

// One in six is empty, one in six is "0", one in six is 1..100 and the other half is 1..30, so
// most counts stay small.
std::string number(std::mt19937& gen) {
  switch (pick(gen, 6)) {
    case 0: return "";
    case 1: return "0";
    case 2: return std::to_string(pick(gen, 100) + 1);
    default: return std::to_string(pick(gen, 30) + 1);
  }
}

std::string csi(const std::string& params, char final) { return "\x1b[" + params + final; }

std::string sgr_param(std::mt19937& gen) {
  static const int kPlain[] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  21, 22, 23, 24, 25, 27,
                               30, 31, 32, 33, 34, 35, 36, 37, 39, 40, 41, 42, 43, 44, 45, 46,
                               47, 49, 90, 91, 92, 93, 94, 95, 96, 97, 100, 101, 102, 103, 104,
                               105, 106, 107};
  // One in twelve is each of the three extended colour forms ("38" for foreground, "48" for
  // background): a 256-colour index, an index below 16, or an RGB triple. The remaining nine in
  // twelve take a plain code from kPlain.
  switch (pick(gen, 12)) {
    case 0: return std::string(pick(gen, 2) ? "38" : "48") + ";5;" + std::to_string(pick(gen, 256));
    case 1: return std::string(pick(gen, 2) ? "38" : "48") + ";5;" + std::to_string(pick(gen, 16));
    case 2:
      return std::string(pick(gen, 2) ? "38" : "48") + ";2;" + std::to_string(pick(gen, 256)) + ";" +
             std::to_string(pick(gen, 256)) + ";" + std::to_string(pick(gen, 256));
    default: return std::to_string(kPlain[pick(gen, sizeof kPlain / sizeof kPlain[0])]);
  }
}

std::string sgr(std::mt19937& gen) {
  // One time in ten a long list of 17 to 24 parameters is built, otherwise 0 to 4; with n = 0 the
  // result is the bare "\x1b[m".
  int n = pick(gen, 10) == 0 ? 17 + pick(gen, 8) : pick(gen, 5);
  std::string p;
  for (int i = 0; i < n; ++i) p += (i ? ";" : "") + sgr_param(gen);
  return csi(p, 'm');
}

std::string text(std::mt19937& gen) {
  std::string t;
  // A run is 1 to 12 bytes. Each byte is, one time in eight, a high byte 0x80..0xFF; one time in
  // eight, a control from kGlyphControls; otherwise printable ASCII 0x20..0x7E.
  int n = pick(gen, 12) + 1;
  for (int i = 0; i < n; ++i) {
    switch (pick(gen, 8)) {
      case 0: t += static_cast<char>(0x80 + pick(gen, 128)); break;
      case 1: {
        // The list leaves out NUL, BEL through CR and ESC; pieces in FuzzPiece cover those as
        // controls.
        static const char kGlyphControls[] = "\x01\x02\x03\x04\x05\x06\x0e\x0f\x10\x11\x12"
                                             "\x13\x14\x15\x16\x17\x18\x19\x1a\x1c\x1d\x1e\x1f\x7f";
        // sizeof - 1 keeps the string's closing NUL out of the pick.
        t += kGlyphControls[pick(gen, sizeof kGlyphControls - 1)];
        break;
      }
      default: t += static_cast<char>(0x20 + pick(gen, 0x5F)); break;
    }
  }
  return t;
}

}  // namespace

std::string FuzzPiece(std::mt19937& gen) {
  static const char kMoves[] = "ABCDEFGd";
  static const char kEdits[] = "XP@LM";
  // The weights are out of 24: text 5, SGR 3, a run of line feeds only for 23; each other kind
  // gets one case.
  switch (pick(gen, 24)) {
    case 0: case 1: case 2: case 3: case 4: return text(gen);
    case 5: return std::string(80, static_cast<char>('a' + pick(gen, 26)));
    case 6: {
      static const char kControls[] = "\r\n\b\t\v\a\f";
      return std::string(1, kControls[pick(gen, 7)]);
    }
    case 7: return std::string(1, '\0');
    case 8: return csi(number(gen), kMoves[pick(gen, 8)]);
    case 9: return csi(number(gen) + ";" + std::to_string(pick(gen, 90)), pick(gen, 2) ? 'H' : 'f');
    // Row 0..26 and column 0..81 reach 0 and values near and past the edges that case 9 seldom
    // makes.
    case 10: return csi(std::to_string(pick(gen, 27)) + ";" + std::to_string(pick(gen, 82)), 'H');
    case 11: return pick(gen, 2) ? csi("", 's') : csi("", 'u');
    case 12: return pick(gen, 2) ? "\x1b" "7" : "\x1b" "8";
    case 13: return csi(std::to_string(pick(gen, 4)), 'J');
    case 14: return csi(pick(gen, 3) ? std::to_string(pick(gen, 3)) : "", 'K');
    case 15: return csi(number(gen), kEdits[pick(gen, 5)]);
    case 16: case 17: case 18: return sgr(gen);
    case 19: {
      static const char* kEsc[] = {"\x1b" "D", "\x1b" "E", "\x1b" "M", "\x1b" "c", "\x1b(0", "\x1b(B",
                                   "\x1b" "Z", "\x1b=", "\x1b\xdb"};
      return kEsc[pick(gen, 9)];
    }
    case 20: {
      static const char* kOthers[] = {"\x1b[5;20r", "\x1b[r", "\x1b[?7l", "\x1b[?7h", "\x1b[?25l",
                                      "\x1b[2S", "\x1b[3T", "\x1b[6n", "\x1b[1 q", "\x1b[4h",
                                      "\x1b[>c", "\x1b[5:3m", "\x1b[2b", "\x1b[3`", "\x1b[1;2;3z"};
      return kOthers[pick(gen, 15)];
    }
    case 21: {
      // A sequence broken by CAN, SUB, a glyph byte or another ESC.
      static const char* kBreak[] = {"\x18", "\x1a", "\xdb\xdb", "\x1b"};
      // For example, "\x1b[12" followed by CAN gives "\x1b[12\x181mC".
      return "\x1b[" + std::to_string(pick(gen, 40)) + kBreak[pick(gen, 4)] + "1mC";
    }
    // Puts CR and LF among the parameters, such as "\x1b[3\r;\nH".
    case 22: return "\x1b[" + number(gen) + "\r;" + number(gen) + "\nH";  // controls inside
    default: return std::string(pick(gen, 3) + 1, '\n');
  }
}

namespace {

// The kit sending to an ANSI caller on a UTF-8 console through a pipe this
// side reads, its shadow blank; no key ever comes.  The kit goes back to
// stdin and stdout when this ends.
class KitOnAPipe {
 public:
  // If pipe fails, out_ stays {-1, -1} and nothing else is set up; open_ok and the destructor both
  // rely on that.
  KitOnAPipe() {
    if (pipe(out_) != 0) return;
    // The read end is non-blocking, so FeedTo's loop stops when the pipe is empty instead of
    // waiting for more output.
    fcntl(out_[0], F_SETFL, O_NONBLOCK);
    keys_ = open("/dev/null", O_RDONLY);
    od_control = OdControl{};
    od_control.user_ansi = true;
    od_control.baud = 38400;
    od_control.od_charset = OdCharset::Utf8;
    wire_use_fds(keys_, out_[1]);
    shadow_reset(kit_shadow());
  }
  ~KitOnAPipe() {
    if (out_[0] < 0) return;
    // Points the kit back at fds 0 and 1 before the pipe is closed under it.
    wire_use_fds(0, 1);
    close(keys_);
    close(out_[0]);
    close(out_[1]);
  }
  KitOnAPipe(const KitOnAPipe&) = delete;
  KitOnAPipe& operator=(const KitOnAPipe&) = delete;

  // False when there was no pipe to open.
  bool open_ok() const { return out_[0] >= 0; }

  // Flushes the kit and feeds all it has sent to `ref`; what it sent.
  std::string FeedTo(RefTerminal& ref) {
    kit_flush();
    std::string sent;
    char buf[65536];
    ssize_t n;
    // read returns -1 once the pipe is empty, which ends the loop; each chunk also goes to the
    // terminal as it arrives.
    while ((n = read(out_[0], buf, sizeof buf)) > 0) {
      sent.append(buf, static_cast<size_t>(n));
      ref.feed_utf8(std::string_view(buf, static_cast<size_t>(n)));
    }
    return sent;
  }

 private:
  int out_[2] = {-1, -1};
  int keys_ = -1;
};

// Where the terminal's screen and the kit's shadow part, or what the
// terminal refused to take; "" when neither.
std::string Disagreement(const RefTerminal& ref) {
  std::string diff = screen_difference(ref, kit_shadow());
  if (diff.empty() && !ref.refused().empty()) diff = "refused by the terminal: " + ref.refused();
  return diff;
}

}  // namespace

// Sends pieces one by one and compares the screens after every check_every pieces and after the
// last one; check_every must be positive. A difference stops the run only while shadow_in_ground
// holds for the shadow.
FuzzResult RunShadowFuzz(uint32_t seed, long pieces, int check_every) {
  FuzzResult result;
  KitOnAPipe kit;
  if (!kit.open_ok()) {
    result.difference = "no pipe";
    return result;
  }

  RefTerminal ref;
  std::mt19937 gen(seed);
  std::string since_check;
  std::string recent[8];
  for (long i = 1; i <= pieces; ++i) {
    std::string piece = FuzzPiece(gen);
    since_check += piece;
    // recent is a ring of the last 8 pieces. At i = 10, k runs from 3 to 10 and reads slots 3..7,
    // 0, 1, 2 in the order the pieces were sent.
    recent[i % 8] = piece;
    result.bytes_in += static_cast<long>(piece.size());
    kit_send(piece.data(), piece.size());
    result.pieces = i;
    if (i % check_every != 0 && i != pieces) continue;
    result.last_output = kit.FeedTo(ref);
    result.bytes_out += static_cast<long>(result.last_output.size());
    const std::string diff = Disagreement(ref);
    if (!diff.empty() && shadow_in_ground(kit_shadow())) {
      result.difference = diff;
      for (long k = i - 7; k <= i; ++k)
        if (k > 0) result.sample += "|" + recent[k % 8];
      break;
    }
    if (shadow_in_ground(kit_shadow())) since_check.clear();
  }
  return result;
}

// A one-shot comparison of a fixed byte string, giving "" when the kit's shadow and the terminal
// agree.
std::string KitVersusTerminal(const std::string& bytes) {
  KitOnAPipe kit;
  if (!kit.open_ok()) return "no pipe";
  kit_send(bytes.data(), bytes.size());
  RefTerminal ref;
  kit.FeedTo(ref);
  return Disagreement(ref);
}
