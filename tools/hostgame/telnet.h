// The telnet side of the loopback board: option negotiation, IAC escapes and
// the CR NUL rule between a caller's telnet client and a door's 8-bit stream.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Telnet bytes (RFC 854) and the options the board deals in.
constexpr uint8_t TELNET_IAC = 255, TELNET_DONT = 254, TELNET_DO = 253, TELNET_WONT = 252,
                  TELNET_WILL = 251, TELNET_SB = 250, TELNET_SE = 240;
constexpr uint8_t TELNET_BINARY = 0, TELNET_ECHO = 1, TELNET_SGA = 3, TELNET_TTYPE = 24;
constexpr uint8_t TELNET_TTYPE_IS = 0, TELNET_TTYPE_SEND = 1;  // RFC 1091

// One connection's telnet state.  The board offers binary transmission both
// ways (CP437 needs all 8 bits), echoes itself, suppresses go-ahead and asks
// the client's terminal type; it refuses every other option.
struct TelnetSession {
  static constexpr size_t kMaxSub = 64;  // a longer subnegotiation is cut
  enum class In : uint8_t { kData, kCr, kIac, kVerb, kSub, kSubIac };
  In in = In::kData;
  uint8_t verb = 0;          // WILL/WONT/DO/DONT waiting for its option
  bool binary_in = false;    // the client sends binary (he agreed to DO BINARY)
  bool binary_out = false;   // the board sends binary (the client agreed to WILL BINARY)
  bool on[256][2] = {};      // [option][0 = our side, 1 = the client's side] in effect
  bool asked[256][2] = {};   // [option][side]: our WILL or DO sent and not yet answered
  bool out_cr = false;       // the last byte sent to the client was a bare CR
  std::string sub;           // the subnegotiation being read (option first)
  bool ttype_known = false;  // the client told its terminal type, or refused to
  std::string terminal_type; // as the client named it ("" when refused)
};

// The negotiation the board opens a connection with: DO TTYPE, WILL ECHO,
// WILL SGA, WILL BINARY, DO SGA, DO BINARY.  Marks them as asked in
// `session`.  A client that agrees to TTYPE is asked to SEND it; its IS
// answer fills terminal_type.
std::string TelnetGreeting(TelnetSession* session);

// Takes `n` bytes from the client.  Door bytes go to `data`: IAC IAC becomes
// one 0xFF, commands and subnegotiations are taken out, and outside binary
// mode CR NUL and CR LF become CR.  Answers to the client's requests go to
// `reply`.  Sequences split across calls are carried over in `session`.
void TelnetFromClient(TelnetSession* session, const uint8_t* bytes, size_t n, std::string* data,
                      std::string* reply);

// The door's `n` bytes as the client must receive them: 0xFF doubled, and
// outside binary mode a CR not followed by LF sent as CR NUL.
std::string TelnetToClient(TelnetSession* session, const uint8_t* bytes, size_t n);

// The character set for a caller's terminal type: "UTF8" for the terminals
// of today's desktops (xterm and its kin, the Linux console, screen, tmux,
// VT100 and later), "CP437" for ANSI and BBS terminals and anything unknown.
const char* CharsetForTerminal(const std::string& terminal_type);
