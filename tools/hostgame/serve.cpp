// The loopback board: a listening socket, one session process per caller that
// relays between the telnet connection and the node's pseudo-terminal, and
// the table of nodes in use.
#include "serve.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <string>

#include "startup/config_file.h"
#include "startup/startup.h"
#include "telnet.h"
#include "world/presence_file.h"

namespace {

bool WriteAll(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

// The node count of the board's QELVARA.CFG (4 when it names none).
int BoardNodes(const std::string& module_dir) {
  ConfigSettings s;
  ReadConfigFile((module_dir + "QELVARA.CFG").c_str(), &s);
  int nodes = std::atoi(s.nodes);
  return nodes > 0 ? nodes : 4;
}

// Where the module keeps its node files: DOORDIR, else its own directory.
std::string FilesDir(const std::string& module_dir) {
  EarlyConfig early{};
  char dir[256];
  if (ReadEarlyConfig((module_dir + "QELVARA.CFG").c_str(), &early) == 0 && early.has_doordir &&
      early.doordir[0] != '\0' && MakeDirPrefix(early.doordir, dir, sizeof dir)) {
    return dir;
  }
  return module_dir;
}

// The lowest node neither a session of ours nor a caller playing otherwise
// holds; 0 when all are taken.  A presence file counts as the module counts
// it: one a killed visit of ours left behind (nobody holds it) is nobody.
int FreeNode(const std::map<pid_t, int>& sessions, int nodes, const std::string& files_dir) {
  for (int node = 1; node <= nodes; ++node) {
    bool ours = false;
    for (const auto& [pid, n] : sessions) ours = ours || n == node;
    if (ours) continue;
    std::string presence = files_dir + "KWO_IGMS." + std::to_string(node);
    if (PresenceFileOccupied(presence.c_str())) continue;
    return node;
  }
  return 0;
}

void SetNonBlocking(int fd, bool on) {
  int flags = fcntl(fd, F_GETFL);
  if (flags >= 0) fcntl(fd, F_SETFL, on ? flags | O_NONBLOCK : flags & ~O_NONBLOCK);
}

// Writes what `fd` takes now from the front of `pending`; false when the
// other end is gone.
bool WriteSome(int fd, std::string* pending) {
  while (!pending->empty()) {
    ssize_t n = write(fd, pending->data(), pending->size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return true;
    if (n <= 0) return false;
    pending->erase(0, static_cast<size_t>(n));
  }
  return true;
}

// Reads what `fd` has now into `buffer`: the count, 0 when nothing is there
// yet, -1 when the other end is gone.
ssize_t ReadSome(int fd, uint8_t* buffer, size_t size) {
  for (;;) {
    ssize_t n = read(fd, buffer, size);
    if (n > 0) return n;
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return 0;
    return -1;
  }
}

// Moves bytes between the connection and the door's terminal until one side
// ends.  Neither descriptor ever blocks and each way has its own buffer, so a
// caller who types far ahead while the door writes cannot leave each side
// waiting for the other; a side whose buffer is full is just not read until
// it drains.  When the door ends, what it wrote still reaches the caller.
void Relay(int sock, int master, TelnetSession* telnet, std::string to_door) {
  constexpr size_t kFull = 64 * 1024;
  SetNonBlocking(sock, true);
  SetNonBlocking(master, true);
  std::string to_caller;
  uint8_t buffer[4096];
  bool door_ended = false;
  for (;;) {
    struct pollfd p[2] = {{sock, 0, 0}, {master, 0, 0}};
    if (to_door.size() < kFull) p[0].events |= POLLIN;
    if (!to_caller.empty()) p[0].events |= POLLOUT;
    if (to_caller.size() < kFull) p[1].events |= POLLIN;
    if (!to_door.empty()) p[1].events |= POLLOUT;
    if (poll(p, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    const short gone = POLLHUP | POLLERR;
    if ((p[0].revents & POLLIN) || (p[0].revents & gone)) {
      ssize_t n = ReadSome(sock, buffer, sizeof buffer);
      if (n < 0) return;  // the caller is gone: closing the terminal hangs the visit up
      std::string data, reply;
      TelnetFromClient(telnet, buffer, static_cast<size_t>(n), &data, &reply);
      to_caller += reply;
      to_door += data;
    }
    if ((p[1].revents & POLLIN) || (p[1].revents & gone)) {
      ssize_t n = ReadSome(master, buffer, sizeof buffer);
      if (n < 0) {
        door_ended = true;  // the visit and the host game have ended
        break;
      }
      to_caller += TelnetToClient(telnet, buffer, static_cast<size_t>(n));
    }
    if (!WriteSome(sock, &to_caller)) return;
    if (!WriteSome(master, &to_door)) {
      door_ended = true;
      break;
    }
  }
  if (door_ended) {
    SetNonBlocking(sock, false);
    WriteAll(sock, to_caller);
  }
}

// Waits up to a second for the client to name its terminal type (or refuse
// to); what the caller types meanwhile is kept for the door.
std::string AwaitTerminalType(int sock, TelnetSession* telnet) {
  constexpr long long kWaitMs = 1000;
  std::string typed;
  struct timespec start;
  clock_gettime(CLOCK_MONOTONIC, &start);
  while (!telnet->ttype_known) {
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    long long spent = (now.tv_sec - start.tv_sec) * 1000 + (now.tv_nsec - start.tv_nsec) / 1000000;
    if (spent >= kWaitMs) break;
    struct pollfd p = {sock, POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(kWaitMs - spent)) <= 0) continue;
    uint8_t buffer[512];
    ssize_t n = read(sock, buffer, sizeof buffer);
    if (n <= 0) break;
    std::string reply;
    TelnetFromClient(telnet, buffer, static_cast<size_t>(n), &typed, &reply);
    WriteAll(sock, reply);
  }
  return typed;
}

// One caller: the visit runs on a pseudo-terminal, as a BBS runs a door, and
// its bytes are relayed to and from the telnet connection.  A connection that
// drops closes the terminal, which hangs the visit up (carrier loss).
[[noreturn]] void RunSession(int sock, int node, const char* dir, const char* self) {
  TelnetSession telnet;
  std::string hello = TelnetGreeting(&telnet);
  hello += "\r\nYolm on the loopback board, node " + std::to_string(node) + ".\r\n";
  WriteAll(sock, hello);
  // As a BBS does: CP437 for an ANSI or BBS terminal, UTF-8 for an xterm-like
  // one, told to the module for this caller alone.
  std::string typed = AwaitTerminalType(sock, &telnet);
  const char* charset = CharsetForTerminal(telnet.terminal_type);
  std::printf("node %d: terminal %s, %s\n", node,
              telnet.terminal_type.empty() ? "(not named)" : telnet.terminal_type.c_str(), charset);
  std::fflush(stdout);

  struct winsize size = {};
  size.ws_row = 25;
  size.ws_col = 80;
  // From its first byte the line passes keys as they are (no line editing,
  // echo or signal keys), as a BBS's door line does; the host game's own
  // lines still get CR LF.
  struct termios tio = {};
  cfmakeraw(&tio);
  tio.c_cflag |= CS8 | CREAD;
  tio.c_oflag |= OPOST | ONLCR;
  tio.c_cc[VMIN] = 1;
  tio.c_cc[VTIME] = 0;
  cfsetspeed(&tio, B38400);
  int master = -1;
  pid_t child = forkpty(&master, nullptr, &tio, &size);
  if (child < 0) _exit(1);
  if (child == 0) {
    setenv("TERM", "ansi", 1);
    setenv("VORNAS_CHARSET", charset, 1);
    std::string node_text = std::to_string(node);
    execl(self, self, "play", "--remote", dir, node_text.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }

  Relay(sock, master, &telnet, typed);
  close(master);
  shutdown(sock, SHUT_RDWR);
  close(sock);
  int status = 0;
  waitpid(child, &status, 0);
  _exit(0);
}

}  // namespace

int Serve(const char* dir, const char* host_dir, const char* module_dir, const char* port_text,
          const char* self) {
  char* end = nullptr;
  long port = std::strtol(port_text, &end, 10);
  if (*port_text == '\0' || *end != '\0' || port < 0 || port > 65535) {
    std::fprintf(stderr, "hostgame: PORT must be a number from 0 to 65535\n");
    return 2;
  }
  signal(SIGPIPE, SIG_IGN);
  int listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  int yes = 1;
  setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  struct sockaddr_in address = {};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  if (listener < 0 || bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      listen(listener, 16) != 0 ||
      getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    std::fprintf(stderr, "hostgame: cannot listen on 127.0.0.1:%ld: %s\n", port,
                 std::strerror(errno));
    return 1;
  }

  const int nodes = BoardNodes(module_dir);
  const std::string files_dir = FilesDir(module_dir);
  std::printf("The board in %s answers telnet on 127.0.0.1:%d (nodes 1 to %d).\n", host_dir,
              ntohs(address.sin_port), nodes);
  std::fflush(stdout);

  std::map<pid_t, int> sessions;
  for (;;) {
    int status = 0;
    pid_t gone;
    while ((gone = waitpid(-1, &status, WNOHANG)) > 0) {
      auto it = sessions.find(gone);
      if (it == sessions.end()) continue;
      std::printf("node %d: the caller left\n", it->second);
      std::fflush(stdout);
      sessions.erase(it);
    }
    struct pollfd p = {listener, POLLIN, 0};
    if (poll(&p, 1, 200) <= 0) continue;
    int sock = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    if (sock < 0) continue;
    int node = FreeNode(sessions, nodes, files_dir);
    if (node == 0) {
      WriteAll(sock, "\r\nEvery node of this board is busy; try again later.\r\n");
      close(sock);
      continue;
    }
    std::fflush(stdout);
    pid_t pid = fork();
    if (pid == 0) {
      close(listener);
      RunSession(sock, node, dir, self);
    }
    close(sock);
    if (pid < 0) continue;
    sessions[pid] = node;
    std::printf("node %d: a caller arrived\n", node);
    std::fflush(stdout);
  }
}
