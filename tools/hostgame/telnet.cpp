// Telnet for the loopback board: a byte-at-a-time state machine for what the
// client sends, an escaper for what the door sends, and the option policy.
#include "telnet.h"

namespace {

// The options the board wants: on its own side (WILL) and the client's (DO).
bool WantOurs(uint8_t option) {
  return option == TELNET_BINARY || option == TELNET_ECHO || option == TELNET_SGA;
}
bool WantHis(uint8_t option) {
  return option == TELNET_BINARY || option == TELNET_SGA || option == TELNET_TTYPE;
}

void AskTerminalType(std::string* out) {
  const uint8_t ask[] = {TELNET_IAC, TELNET_SB, TELNET_TTYPE, TELNET_TTYPE_SEND, TELNET_IAC,
                         TELNET_SE};
  out->append(reinterpret_cast<const char*>(ask), sizeof ask);
}

// A whole subnegotiation the client sent (IAC IAC already undone).
void Subnegotiation(TelnetSession* s) {
  if (s->sub.size() >= 2 && static_cast<uint8_t>(s->sub[0]) == TELNET_TTYPE &&
      static_cast<uint8_t>(s->sub[1]) == TELNET_TTYPE_IS && !s->ttype_known) {
    for (char c : s->sub.substr(2))
      if (c > 0x20 && c < 0x7F) s->terminal_type += c;
    s->ttype_known = true;
  }
  s->sub.clear();
}

void Send(std::string* out, uint8_t verb, uint8_t option) {
  out->push_back(static_cast<char>(TELNET_IAC));
  out->push_back(static_cast<char>(verb));
  out->push_back(static_cast<char>(option));
}

// A request or an answer for `option` (RFC 1143's rule, simply): a side
// answers only when the state changes, so that two sides never keep
// acknowledging each other, and refuses what it doesn't want.
void Negotiate(TelnetSession* s, uint8_t verb, uint8_t option, std::string* reply) {
  int side = verb == TELNET_DO || verb == TELNET_DONT ? 0 : 1;  // DO asks about our side
  bool request_on = verb == TELNET_DO || verb == TELNET_WILL;
  bool want = side == 0 ? WantOurs(option) : WantHis(option);
  bool& on = s->on[option][side];
  bool& asked = s->asked[option][side];
  const bool was_on = on;
  if (request_on) {
    if (!want) {
      Send(reply, side == 0 ? TELNET_WONT : TELNET_DONT, option);
    } else if (!on) {
      if (!asked) Send(reply, side == 0 ? TELNET_WILL : TELNET_DO, option);
      on = true;
    }
  } else if (on && !asked) {
    Send(reply, side == 0 ? TELNET_WONT : TELNET_DONT, option);
    on = false;
  } else {
    on = false;  // our request refused, or already off
  }
  asked = false;
  if (option == TELNET_TTYPE && side == 1) {
    if (on && !was_on)
      AskTerminalType(reply);
    else if (!on)
      s->ttype_known = true;  // no terminal type from this client
  }
  s->binary_out = s->on[TELNET_BINARY][0];
  s->binary_in = s->on[TELNET_BINARY][1];
}

}  // namespace

std::string TelnetGreeting(TelnetSession* s) {
  std::string out;
  Send(&out, TELNET_DO, TELNET_TTYPE);
  s->asked[TELNET_TTYPE][1] = true;
  for (uint8_t option : {TELNET_ECHO, TELNET_SGA, TELNET_BINARY}) {
    Send(&out, TELNET_WILL, option);
    s->asked[option][0] = true;
  }
  for (uint8_t option : {TELNET_SGA, TELNET_BINARY}) {
    Send(&out, TELNET_DO, option);
    s->asked[option][1] = true;
  }
  return out;
}

void TelnetFromClient(TelnetSession* s, const uint8_t* bytes, size_t n, std::string* data,
                      std::string* reply) {
  using In = TelnetSession::In;
  for (size_t i = 0; i < n; ++i) {
    uint8_t c = bytes[i];
    switch (s->in) {
      case In::kCr:
        s->in = In::kData;
        // CR NUL and CR LF are the client's Enter: the CR went through already.
        if (c == 0 || c == '\n') break;
        [[fallthrough]];
      case In::kData:
        if (c == TELNET_IAC) {
          s->in = In::kIac;
        } else {
          data->push_back(static_cast<char>(c));
          if (c == '\r' && !s->binary_in) s->in = In::kCr;
        }
        break;
      case In::kIac:
        if (c == TELNET_IAC) {
          data->push_back(static_cast<char>(c));
          s->in = In::kData;
        } else if (c >= TELNET_WILL) {
          s->verb = c;
          s->in = In::kVerb;
        } else if (c == TELNET_SB) {
          s->in = In::kSub;
        } else {
          s->in = In::kData;  // NOP, GA, AYT and the like: nothing for the door
        }
        break;
      case In::kVerb:
        Negotiate(s, s->verb, c, reply);
        s->in = In::kData;
        break;
      case In::kSub:
        if (c == TELNET_IAC)
          s->in = In::kSubIac;
        else if (s->sub.size() < TelnetSession::kMaxSub)
          s->sub.push_back(static_cast<char>(c));
        break;
      case In::kSubIac:
        if (c == TELNET_SE) {
          Subnegotiation(s);
          s->in = In::kData;
        } else {
          if (c == TELNET_IAC && s->sub.size() < TelnetSession::kMaxSub)
            s->sub.push_back(static_cast<char>(c));
          s->in = In::kSub;
        }
        break;
    }
  }
}

std::string TelnetToClient(TelnetSession* s, const uint8_t* bytes, size_t n) {
  std::string out;
  out.reserve(n + n / 8);
  for (size_t i = 0; i < n; ++i) {
    uint8_t c = bytes[i];
    if (s->out_cr && c != '\n') out.push_back('\0');
    s->out_cr = c == '\r' && !s->binary_out;
    out.push_back(static_cast<char>(c));
    if (c == TELNET_IAC) out.push_back(static_cast<char>(TELNET_IAC));
  }
  return out;
}

const char* CharsetForTerminal(const std::string& terminal_type) {
  std::string t;
  for (char c : terminal_type) t += static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  static const char* const kUnicode[] = {"XTERM", "LINUX", "SCREEN", "TMUX",    "VT1",  "VT2",
                                         "VT3",   "VT4",   "ST",     "RXVT",    "PUTTY", "KONSOLE",
                                         "GNOME", "ALACRITTY", "KITTY", "FOOT", "WEZTERM",
                                         "ITERM", "EAT-TRUECOLOR", "CONTOUR"};
  for (const char* prefix : kUnicode)
    if (t.rfind(prefix, 0) == 0) return "UTF8";
  return "CP437";
}
