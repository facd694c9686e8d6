// The loopback board's telnet: what a client's bytes become for the door, what
// the board answers to option requests, and how the door's bytes are sent.
#include <gtest/gtest.h>

#include <string>

#include "telnet.h"

namespace {

std::string Bytes(std::initializer_list<int> list) {
  std::string s;
  for (int b : list) s.push_back(static_cast<char>(b));
  return s;
}

const int IAC = TELNET_IAC, WILL = TELNET_WILL, WONT = TELNET_WONT, DO = TELNET_DO,
          DONT = TELNET_DONT, SB = TELNET_SB, SE = TELNET_SE;

// A session after the greeting, with the client's answers `answers` taken in.
TelnetSession Negotiated(const std::string& answers) {
  TelnetSession s;
  TelnetGreeting(&s);
  std::string data, reply;
  TelnetFromClient(&s, reinterpret_cast<const uint8_t*>(answers.data()), answers.size(), &data,
                   &reply);
  return s;
}

struct InCase {
  const char* name;
  bool binary;          // the client agreed to send binary
  std::string sent;     // from the client, after the negotiation
  std::string data;     // what the door gets
  std::string reply;    // what the board answers
};

TEST(Telnet, ClientBytesReachTheDoorWithoutTelnet) {
  const std::string binary = Bytes({IAC, WILL, 0, IAC, DO, 0});
  const InCase cases[] = {
      {"CP437 letters and a doubled IAC", true, Bytes({'c', 0x82, 0xB0, IAC, IAC, 'z'}),
       Bytes({'c', 0x82, 0xB0, 0xFF, 'z'}), ""},
      {"CR NUL is Enter outside binary", false, Bytes({'a', '\r', 0, 'b'}), "a\rb", ""},
      {"CR LF is Enter outside binary", false, "a\r\nb", "a\rb", ""},
      {"binary passes CR NUL as data", true, Bytes({'\r', 0}), Bytes({'\r', 0}), ""},
      {"commands and subnegotiations go", true,
       Bytes({'a', IAC, 241, IAC, SB, 31, 0, 80, IAC, IAC, 25, IAC, SE, 'b'}), "ab", ""},
      {"unwanted options are refused", true, Bytes({IAC, DO, 24, IAC, WILL, 31}), "",
       Bytes({IAC, WONT, 24, IAC, DONT, 31})},
      {"wanted options already on are not answered again", true,
       Bytes({IAC, DO, 1, IAC, WILL, 3}), "", ""},
      {"turning off an option in effect is acknowledged", true, Bytes({IAC, DONT, 1}), "",
       Bytes({IAC, WONT, 1})},
      {"refusals of what is off are not answered", true, Bytes({IAC, WONT, 24}), "", ""},
  };
  for (const InCase& c : cases) {
    SCOPED_TRACE(c.name);
    TelnetSession s = Negotiated(c.binary ? binary + Bytes({IAC, DO, 1, IAC, DO, 3, IAC, WILL, 3})
                                          : Bytes({IAC, DONT, 0, IAC, WONT, 0}));
    EXPECT_EQ(s.binary_in, c.binary);
    std::string data, reply;
    // Byte by byte: every sequence split across reads is carried over.
    for (char b : c.sent) {
      uint8_t byte = static_cast<uint8_t>(b);
      TelnetFromClient(&s, &byte, 1, &data, &reply);
    }
    EXPECT_EQ(data, c.data);
    EXPECT_EQ(reply, c.reply);
  }
}

TEST(Telnet, GreetingAsksTheTerminalAndOffersBinaryEchoAndNoGoAhead) {
  TelnetSession s;
  EXPECT_EQ(TelnetGreeting(&s), Bytes({IAC, DO, 24, IAC, WILL, 1, IAC, WILL, 3, IAC, WILL, 0,
                                       IAC, DO, 3, IAC, DO, 0}));
  // The client's agreement to what was asked is not answered again.
  std::string data, reply;
  std::string agree = Bytes({IAC, DO, 0, IAC, WILL, 0, IAC, DO, 1});
  TelnetFromClient(&s, reinterpret_cast<const uint8_t*>(agree.data()), agree.size(), &data,
                   &reply);
  EXPECT_EQ(reply, "");
  EXPECT_TRUE(s.binary_in);
  EXPECT_TRUE(s.binary_out);
  // A client that refuses binary leaves both directions in NVT mode, unanswered.
  TelnetSession refused;
  TelnetGreeting(&refused);
  std::string no = Bytes({IAC, DONT, 0, IAC, WONT, 0});
  reply.clear();
  TelnetFromClient(&refused, reinterpret_cast<const uint8_t*>(no.data()), no.size(), &data,
                   &reply);
  EXPECT_EQ(reply, "");
  EXPECT_FALSE(refused.binary_in);
  EXPECT_FALSE(refused.binary_out);
}

// The client that agrees to TTYPE is asked to send it; its answer, split
// anywhere, names the terminal, and the name chooses the character set.  A
// refusal counts as an answer with no name: CP437, as for an unknown one.
TEST(Telnet, TheTerminalTypeChoosesTheCharacterSet) {
  struct Case {
    const char* type;
    const char* charset;
  };
  const Case cases[] = {
      {"ANSI", "CP437"},       {"ansi-bbs", "CP437"}, {"SyncTERM", "CP437"},
      {"PCANSI", "CP437"},     {"", "CP437"},         {"DUMB", "CP437"},
      {"XTERM-256COLOR", "UTF8"}, {"xterm", "UTF8"},  {"linux", "UTF8"},
      {"screen.xterm-256color", "UTF8"}, {"tmux-256color", "UTF8"}, {"VT100", "UTF8"},
      {"rxvt-unicode", "UTF8"}, {"alacritty", "UTF8"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    TelnetSession s;
    TelnetGreeting(&s);
    std::string data, reply;
    std::string agree = Bytes({IAC, WILL, 24});
    TelnetFromClient(&s, reinterpret_cast<const uint8_t*>(agree.data()), agree.size(), &data,
                     &reply);
    EXPECT_EQ(reply, Bytes({IAC, SB, 24, 1, IAC, SE}));
    EXPECT_FALSE(s.ttype_known);
    std::string is = Bytes({IAC, SB, 24, 0}) + c.type + Bytes({IAC, SE}) + "k";
    for (char b : is) {
      uint8_t byte = static_cast<uint8_t>(b);
      TelnetFromClient(&s, &byte, 1, &data, &reply);
    }
    EXPECT_EQ(data, "k");
    EXPECT_TRUE(s.ttype_known);
    EXPECT_EQ(s.terminal_type, c.type);
    EXPECT_STREQ(CharsetForTerminal(s.terminal_type), c.charset);
  }
  TelnetSession refused = Negotiated(Bytes({IAC, WONT, 24}));
  EXPECT_TRUE(refused.ttype_known);
  EXPECT_EQ(refused.terminal_type, "");
  // A name longer than any terminal's is cut, not kept whole.
  TelnetSession endless = Negotiated(Bytes({IAC, WILL, 24, IAC, SB, 24, 0}) +
                                     std::string(10000, 'x') + Bytes({IAC, SE}));
  EXPECT_TRUE(endless.ttype_known);
  EXPECT_LE(endless.terminal_type.size(), TelnetSession::kMaxSub);
}

TEST(Telnet, DoorBytesAreEscapedForTheClient) {
  const std::string door = Bytes({0xDA, 0xC4, 0xFF, '\r', '\n', 'a', '\r', 'b', '\r'});
  TelnetSession binary = Negotiated(Bytes({IAC, DO, 0, IAC, WILL, 0}));
  EXPECT_EQ(TelnetToClient(&binary, reinterpret_cast<const uint8_t*>(door.data()), door.size()),
            Bytes({0xDA, 0xC4, IAC, IAC, '\r', '\n', 'a', '\r', 'b', '\r'}));
  // Outside binary a bare CR goes as CR NUL, also when the next byte comes later.
  TelnetSession nvt = Negotiated(Bytes({IAC, DONT, 0, IAC, WONT, 0}));
  EXPECT_EQ(TelnetToClient(&nvt, reinterpret_cast<const uint8_t*>(door.data()), door.size()),
            Bytes({0xDA, 0xC4, IAC, IAC, '\r', '\n', 'a', '\r', 0, 'b', '\r'}));
  const uint8_t next = 'c';
  EXPECT_EQ(TelnetToClient(&nvt, &next, 1), Bytes({0, 'c'}));
}

}  // namespace
