// The loopback board run for real: `hostgame serve` on 127.0.0.1, telnet
// clients on sockets, callers on nodes 1 and 2 at once, CP437 bytes intact
// both ways, and a dropped connection handled as carrier loss.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "common/temp_dir.h"

namespace {

constexpr int kTimeoutMs = 20000;

long long NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// Runs `hostgame ARGS...` to its end; its exit code.
int RunHostgame(std::initializer_list<const char*> args) {
  pid_t pid = fork();
  if (pid == 0) {
    std::vector<char*> argv = {const_cast<char*>(HOSTGAME)};
    for (const char* a : args) argv.push_back(const_cast<char*>(a));
    argv.push_back(nullptr);
    int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    execv(HOSTGAME, argv.data());
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// `hostgame serve DIR 0` in its own process group, killed with it at the end.
class Server {
 public:
  explicit Server(const std::string& dir) {
    int out[2];
    if (pipe(out) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      setpgid(0, 0);
      // A board that runs its doors in a UTF-8 locale, as many do: the demo
      // board's Charset AUTO must still send its remote callers CP437.
      setenv("LANG", "C.UTF-8", 1);
      unsetenv("LC_ALL");
      unsetenv("LC_CTYPE");
      dup2(out[1], 1);
      close(out[0]);
      execl(HOSTGAME, HOSTGAME, "serve", dir.c_str(), "0", static_cast<char*>(nullptr));
      _exit(127);
    }
    close(out[1]);
    // "... answers telnet on 127.0.0.1:PORT (...)"
    std::string line;
    long long end = NowMs() + kTimeoutMs;
    while (line.find('\n') == std::string::npos && NowMs() < end) {
      struct pollfd p = {out[0], POLLIN, 0};
      if (poll(&p, 1, 100) <= 0) continue;
      char c;
      if (read(out[0], &c, 1) != 1) break;
      line += c;
    }
    out_ = out[0];
    size_t at = line.find("127.0.0.1:");
    if (at != std::string::npos) port_ = std::atoi(line.c_str() + at + 10);
  }
  ~Server() {
    if (pid_ > 0) {
      kill(-pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (out_ >= 0) close(out_);
  }
  int port() const { return port_; }

 private:
  pid_t pid_ = -1;
  int out_ = -1;
  int port_ = 0;
};

// A telnet client that agrees to binary both ways and to the board's echo,
// and takes the telnet commands out of what it reads.
class Client {
 public:
  explicit Client(int port) {
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    struct sockaddr_in a = {};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
      close(fd_);
      fd_ = -1;
      return;
    }
    Send("\xff\xfd\x00\xff\xfb\x00\xff\xfd\x01\xff\xfd\x03\xff\xfb\x03", 15);
  }
  ~Client() { Close(); }
  bool connected() const { return fd_ >= 0; }

  void Send(const char* bytes, size_t n) {
    if (fd_ >= 0 && write(fd_, bytes, n) != static_cast<ssize_t>(n)) Close();
  }
  void Send(const std::string& bytes) { Send(bytes.data(), bytes.size()); }
  // Hangs up, as a caller's modem drops the line.
  void Close() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
  }

  // Reads until the door's bytes hold `text`; false on time-out or close.
  bool WaitFor(const std::string& text, int timeout_ms = kTimeoutMs) {
    long long end = NowMs() + timeout_ms;
    while (data_.find(text) == std::string::npos) {
      long long left = end - NowMs();
      if (left <= 0 || fd_ < 0) return false;
      struct pollfd p = {fd_, POLLIN, 0};
      if (poll(&p, 1, static_cast<int>(left)) <= 0) continue;
      unsigned char buf[4096];
      ssize_t n = read(fd_, buf, sizeof buf);
      if (n <= 0) return data_.find(text) != std::string::npos;
      for (ssize_t i = 0; i < n; ++i) Take(buf[i]);
    }
    return true;
  }
  // Sends `bytes` while it keeps reading, as a terminal program does, until
  // the door's bytes hold `text`; false on time-out or close.
  bool SendReading(const std::string& bytes, const std::string& text) {
    size_t sent = 0;
    long long end = NowMs() + kTimeoutMs;
    while (sent < bytes.size() || data_.find(text) == std::string::npos) {
      long long left = end - NowMs();
      if (left <= 0 || fd_ < 0) return false;
      struct pollfd p = {fd_, static_cast<short>(POLLIN | (sent < bytes.size() ? POLLOUT : 0)), 0};
      if (poll(&p, 1, static_cast<int>(left)) <= 0) continue;
      if (p.revents & POLLOUT) {
        ssize_t n = send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_DONTWAIT | MSG_NOSIGNAL);
        if (n > 0) sent += static_cast<size_t>(n);
      }
      if (p.revents & (POLLIN | POLLHUP | POLLERR)) {
        unsigned char buf[4096];
        ssize_t n = read(fd_, buf, sizeof buf);
        if (n <= 0) return false;
        for (ssize_t i = 0; i < n; ++i) Take(buf[i]);
      }
    }
    return true;
  }
  const std::string& data() const { return data_; }
  // Bytes that came as telnet commands (after IAC), for checks.
  const std::string& commands() const { return commands_; }

 private:
  void Take(unsigned char c) {
    switch (state_) {
      case 0:
        if (c == 0xFF) state_ = 1;
        else data_ += static_cast<char>(c);
        return;
      case 1:
        if (c == 0xFF) {
          data_ += static_cast<char>(c);
          state_ = 0;
        } else if (c >= 251) {
          commands_ += static_cast<char>(c);
          state_ = 2;
        } else {
          state_ = 0;
        }
        return;
      default:
        commands_ += static_cast<char>(c);
        state_ = 0;
    }
  }
  int fd_ = -1;
  int state_ = 0;
  std::string data_, commands_;
};

class LoopbackBoard : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(RunHostgame({"make-board", dir_.path().c_str()}), 0);
  }
  std::string Host(const std::string& name) const { return dir_.path() + "/yolm/" + name; }
  std::string Module(const std::string& name) const { return Host("qelvara/" + name); }
  bool Exists(const std::string& path) const { return access(path.c_str(), F_OK) == 0; }

  TempDir dir_;
};

// The relay itself, with a door that sends back every byte it gets: two
// callers at once, each on its own node, every CP437 byte intact both ways.
TEST_F(LoopbackBoard, TwoCallersAtOnceWithEveryByteIntact) {
  WriteWholeFile(Module("VORNAS"), "#!/bin/sh\nexec cat\n");
  ASSERT_EQ(chmod(Module("VORNAS").c_str(), 0755), 0);
  Server server(dir_.path());
  ASSERT_NE(server.port(), 0);

  Client one(server.port());
  ASSERT_TRUE(one.WaitFor("node 1.\r\n")) << one.data();
  Client two(server.port());
  ASSERT_TRUE(two.WaitFor("node 2.\r\n")) << two.data();

  // CP437 letters and boxes, the byte 0xFF (sent doubled), a CR with a NUL
  // after it (data in binary mode).
  const std::string typed_one = std::string("caf\x82 \xB0\xDB\xDA\xC4 \xFF\r", 12) + '\0' + "1";
  const std::string typed_two = "\x9A\xE1\xFF\xFF\x01two";
  auto on_wire = [](const std::string& s) {
    std::string out;
    for (char c : s) {
      out += c;
      if (c == '\xFF') out += c;
    }
    return out;
  };
  one.Send(on_wire(typed_one));
  two.Send(on_wire(typed_two));
  EXPECT_TRUE(one.WaitFor(typed_one)) << testing::PrintToString(one.data());
  EXPECT_TRUE(two.WaitFor(typed_two)) << two.data();
  EXPECT_EQ(one.data().find(typed_two), std::string::npos);
  // The board offered binary both ways, echo and no go-ahead.
  EXPECT_NE(one.commands().find("\xfb\x00"), std::string::npos);
  EXPECT_NE(one.commands().find("\xfd\x00"), std::string::npos);
}

// A caller who types far ahead while the door writes a long screen: neither
// way may wait for the other, so the door finishes its screen and then reads
// (and sends back) every byte that was typed.
TEST_F(LoopbackBoard, TypingFarAheadWhileTheDoorWritesStallsNothing) {
  WriteWholeFile(Module("VORNAS"), "#!/bin/sh\nhead -c 300000 /dev/zero | tr '\\0' x\necho .\nexec cat\n");
  ASSERT_EQ(chmod(Module("VORNAS").c_str(), 0755), 0);
  Server server(dir_.path());
  ASSERT_NE(server.port(), 0);
  Client caller(server.port());
  ASSERT_TRUE(caller.WaitFor("node 1.\r\n")) << caller.data();

  std::string typed;
  for (int i = 0; i < 300000; ++i) typed += static_cast<char>('a' + i % 26);
  typed += "!";
  ASSERT_TRUE(caller.SendReading(typed, "!")) << caller.data().size() << " bytes came back";
  const std::string& got = caller.data();
  size_t screen_end = got.find("x.\r\n");
  ASSERT_NE(screen_end, std::string::npos);
  EXPECT_EQ(std::count(got.begin(), got.begin() + static_cast<long>(screen_end) + 1, 'x'), 300000);
  EXPECT_TRUE(got.compare(screen_end + 4, std::string::npos, typed) == 0);
}

// A presence file counts as the module counts it: one left by a killed visit
// of ours (nobody holds its lock) leaves the node free; one a live visit
// holds, and another module's, keep the node taken.
TEST_F(LoopbackBoard, AStalePresenceFileOfOursLeavesItsNodeFree) {
  WriteWholeFile(Module("VORNAS"), "#!/bin/sh\nexec cat\n");
  ASSERT_EQ(chmod(Module("VORNAS").c_str(), 0755), 0);
  auto presence = [](const char* name, const char* place) {
    std::string r(63, '\0');
    r.replace(0, std::strlen(name), name);
    r.replace(21, std::strlen(place), place);
    return r;
  };
  const char* kOurs = "Vorna's Boardinghouse of Qelvara v2.00";
  WriteWholeFile(Module("KWO_IGMS.1"), presence("Ghost", kOurs));
  WriteWholeFile(Module("KWO_IGMS.2"), presence("Living", kOurs));
  WriteWholeFile(Module("KWO_IGMS.3"), presence("Elsewhere", "The Kordrum"));
  // The live visit on node 2: a shared lock held for as long as it plays.
  int held = open(Module("KWO_IGMS.2").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(held, 0);
  struct flock fl = {};
  fl.l_type = F_RDLCK;
  fl.l_whence = SEEK_SET;
  ASSERT_EQ(fcntl(held, F_OFD_SETLK, &fl), 0);

  Server server(dir_.path());
  ASSERT_NE(server.port(), 0);
  Client one(server.port());
  EXPECT_TRUE(one.WaitFor("node 1.\r\n")) << one.data();
  Client two(server.port());
  EXPECT_TRUE(two.WaitFor("node 4.\r\n")) << two.data();
  close(held);
}

// The board asks each caller's terminal type: an xterm-like one gets UTF-8
// from its module, as a BBS would serve it, while a caller whose terminal
// names no type keeps CP437 (the visits below).
TEST_F(LoopbackBoard, AnXtermCallerGetsUtf8) {
  Server server(dir_.path());
  ASSERT_NE(server.port(), 0);
  Client c(server.port());
  const std::string type = std::string("\xff\xfb\x18\xff\xfa\x18", 6) + '\0' + "xterm-256color\xff\xf0";
  c.Send(type);
  ASSERT_TRUE(c.WaitFor("Vorna's Boardinghouse of Qelvara v2.00 TM")) << c.data();
  EXPECT_NE(c.data().find("\xE2\x94\x8C"), std::string::npos) << "the box's corner in UTF-8";
  EXPECT_EQ(c.data().find('\xDA'), std::string::npos) << "CP437 sent to an xterm";
  c.Close();
}

// The real module: two callers on nodes 1 and 2 at once, each link file
// describing a remote caller; the screens arrive in CP437; one caller journeys
// back, the other drops the line and the visit ends as a carrier loss.
TEST_F(LoopbackBoard, TwoVisitsAtOnceAndACarrierLoss) {
  Server server(dir_.path());
  ASSERT_NE(server.port(), 0);

  // A caller whose terminal answers the module's Ctrl-E waits on its warning
  // screen; the answer must come within the module's 500 ms, so a busy
  // machine gets another try.
  auto waiting_caller = [&](const char* node_text) -> std::unique_ptr<Client> {
    for (int attempt = 0; attempt < 3; ++attempt) {
      auto c = std::make_unique<Client>(server.port());
      if (!c->WaitFor(std::string("node ") + node_text + ".\r\n")) return nullptr;
      if (!c->WaitFor("\x05")) return nullptr;
      c->Send("x");
      if (c->WaitFor("Press any key to continue...")) return c;
      c->WaitFor("Back in the host game");  // the visit went on without the answer
    }
    return nullptr;
  };
  auto one = waiting_caller("1");
  ASSERT_TRUE(one);
  auto two = waiting_caller("2");
  ASSERT_TRUE(two);

  EXPECT_TRUE(Exists(Module("KWO_IGMS.1")));
  EXPECT_TRUE(Exists(Module("KWO_IGMS.2")));
  std::string info = ReadWholeFile(Host("INFO.2"));
  EXPECT_NE(info.find("\r\n1\r\n38400\r\n"), std::string::npos) << info;  // COM1, 38400
  for (Client* c : {one.get(), two.get()}) {
    EXPECT_NE(c->data().find("Vorna's Boardinghouse of Qelvara v2.00 TM"), std::string::npos);
    EXPECT_NE(c->data().find('\xDA'), std::string::npos);  // the box, as one CP437 byte
    EXPECT_EQ(c->data().find("\xE2\x94"), std::string::npos) << "UTF-8 sent to a telnet caller";
  }

  one->Send(" ");
  // The trail: J journeys back; a window of another node's news (the second
  // caller's arrival) takes a J as its key first.
  bool back = false;
  for (int i = 0; i < 40 && !back; ++i) {
    one->Send("J");
    back = one->WaitFor("Back in the host game: the module ended with code 0.", 500);
  }
  EXPECT_TRUE(back) << one->data();
  two->Close();
  std::string log;
  long long end = NowMs() + kTimeoutMs;
  while (NowMs() < end && (log = ReadWholeFile(Module("VOR002.LOG"))).find("Exiting") ==
                              std::string::npos) {
    usleep(20 * 1000);
  }
  EXPECT_NE(log.find("Exiting with errorlevel 0 (carrier lost"), std::string::npos) << log;
  EXPECT_NE(ReadWholeFile(Module("VOR001.LOG")).find("(journeyed back)"), std::string::npos);
  EXPECT_FALSE(Exists(Module("KWO_IGMS.2")));
}

}  // namespace
