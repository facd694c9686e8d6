// A stand-in for the Kordrum, the family's chat place: starts the module for a
// caller with a one-time token, keeping his chat presence while it runs, and
// shows the chat lines that reached the node.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <strings.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "host/player_io.h"
#include "host/random.h"
#include "host/settings.h"
#include "host/state.h"
#include "kit/od.h"
#include "kit/output.h"
#include "startup/host_link.h"
#include "startup/startup.h"
#include "world/announce.h"
#include "world/chat_action.h"
#include "world/presence.h"
#include "world/state.h"

namespace fs = std::filesystem;

namespace {

constexpr size_t kChatLine = 120;
constexpr size_t kChatRecord = 3 * kChatLine;
constexpr size_t kHandle = 21;

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Shows the chat lines of whole records in their colours, as the Kordrum's
// chat does: each line's colour names switch colours, its control bytes go,
// and it ends a line of the screen.
void PrintChat(const std::string& chat) {
  od_control.user_ansi = true;  // the Kordrum's screen shows colours
  kit_flush();
  std::fflush(stdout);
  for (size_t at = 0; at + kChatRecord <= chat.size(); at += kChatRecord) {
    for (size_t l = 0; l < 3; ++l) {
      std::string line(chat.c_str() + at + l * kChatLine, strnlen(chat.c_str() + at + l * kChatLine,
                                                                   kChatLine));
      if (line.empty()) continue;
      od_printf("  ");
      od_print_text(line.c_str());
      od_printf("`dark green`\n\r");
    }
  }
  kit_flush();
}

int Run(const char* dir, const char* node_text, const char* minutes) {
  int node = 0;
  if (!ParseNodeText(node_text, &node)) {
    std::fprintf(stderr, "kordrum: node must be a number from 1 to 9999\n");
    return 1;
  }
  std::string root = fs::weakly_canonical(fs::absolute(dir)).string();
  if (root.back() != '/') root += '/';
  std::string host = root + "yolm/", module = host + "qelvara/", n = node_text;
  std::string info = ReadFile(host + "INFO." + n);
  if (info.empty()) {
    std::fprintf(stderr, "kordrum: %sINFO.%s is missing; the host game writes it "
                         "(hostgame play %s %s)\n", host.c_str(), n.c_str(), dir, node_text);
    return 1;
  }

  // The family's exchange files live where the module keeps its files: its
  // own directory, or DOORDIR when QELVARA.CFG names one.
  std::string binary = module + "VORNAS";
  EarlyConfig early{};
  char files_dir[256];
  if (ReadEarlyConfig((module + "QELVARA.CFG").c_str(), &early) == 0 && early.has_doordir &&
      early.doordir[0] != '\0' && MakeDirPrefix(early.doordir, files_dir, sizeof files_dir)) {
    module = files_dir;
  }

  LinkFile link;
  ParseLinkFile(info.data(), info.size(), &link);
  const std::string handle = link.handle;
  std::string inchat = module + "INCHAT." + n;
  {
    char record[kHandle] = {};
    std::snprintf(record, sizeof record, "%s", handle.c_str());
    std::ofstream out(inchat, std::ios::binary | std::ios::trunc);
    out.write(record, sizeof record);
  }

  char part1[CALLER_TOKEN_PART + 1], part2[CALLER_TOKEN_PART + 1];
  if (CreateCallerToken(module.c_str(), node_text, part1, part2) != 0) {
    std::fprintf(stderr, "kordrum: cannot write the token file in %s\n", module.c_str());
    std::remove(inchat.c_str());
    return 1;
  }

  std::fflush(stdout);
  pid_t pid = fork();
  if (pid == 0) {
    execl(binary.c_str(), binary.c_str(), node_text, part1, part2, minutes, host.c_str(),
          static_cast<char*>(nullptr));
    std::perror(binary.c_str());
    _exit(127);
  }
  // While the caller is away the Kordrum keeps his chat lines: it takes what
  // arrives in CHAT.n by the family's rule (lock, read, empty) until the
  // module ends (it removes the file then).
  std::string chat_path = module + "CHAT." + n, chat;
  int status = 0;
  while (waitpid(pid, &status, WNOHANG) == 0) {
    chat += TakeChatRecords(chat_path.c_str());
    usleep(200 * 1000);
  }
  chat += TakeChatRecords(chat_path.c_str());
  int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);

  std::remove(inchat.c_str());
  std::printf("\r\nBack in the Kordrum as %s: the module ended with code %d.\n", handle.c_str(),
              code);
  std::printf("Chat lines for node %s:\n", node_text);
  if (chat.size() < kChatRecord) {
    std::printf("  (none)\n");
  } else {
    PrintChat(chat);
  }
  return code;
}

// The board as the Kordrum on a node sees it: the host directory, where the
// family's files are, and the caller's link file.
struct KordrumNode {
  std::string host, module, n;
  LinkFile link;
  int nodes = 0;
};

bool OpenNode(const char* dir, const char* node_text, KordrumNode* k) {
  int node = 0;
  if (!ParseNodeText(node_text, &node)) {
    std::fprintf(stderr, "kordrum: node must be a number from 1 to 9999\n");
    return false;
  }
  std::string root = fs::weakly_canonical(fs::absolute(dir)).string();
  if (root.back() != '/') root += '/';
  k->host = root + "yolm/";
  k->module = k->host + "qelvara/";
  k->n = node_text;
  const std::string cfg = ReadFile(k->module + "QELVARA.CFG");
  EarlyConfig early{};
  char files_dir[256];
  if (ReadEarlyConfig((k->module + "QELVARA.CFG").c_str(), &early) == 0 && early.has_doordir &&
      early.doordir[0] != '\0' && MakeDirPrefix(early.doordir, files_dir, sizeof files_dir)) {
    k->module = files_dir;
  }
  // Nodes, as the module reads it.
  std::istringstream lines(cfg);
  for (std::string line; std::getline(lines, line);) {
    if (strncasecmp(line.c_str(), "Nodes", 5) == 0 && (line[5] == ' ' || line[5] == '\t'))
      k->nodes = std::atoi(line.c_str() + 6);
  }
  std::string info = ReadFile(k->host + "INFO." + k->n);
  if (info.empty()) {
    std::fprintf(stderr, "kordrum: %sINFO.%s is missing (hostgame play %s %s first)\n",
                 k->host.c_str(), k->n.c_str(), dir, node_text);
    return false;
  }
  ParseLinkFile(info.data(), info.size(), &k->link);
  return true;
}

// `kordrum say`: the caller on NODE performs VERB (aimed at the caller on node
// TARGET, or at everyone) through the module's own interpreter, as the Kordrum
// does; what the interpreter tells the caller is printed here.
int Say(const char* dir, const char* node_text, const char* verb, const char* target_text) {
  KordrumNode k;
  if (!OpenNode(dir, node_text, &k)) return 1;
  // VORNAS_SEED fixes the draws; else each call draws afresh, however
  // quickly calls follow each other.
  if (std::getenv("VORNAS_SEED") != nullptr) {
    seed_random();
  } else {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    vornas_srand(static_cast<unsigned>(now.tv_sec) ^ static_cast<unsigned>(now.tv_nsec) ^
                 (static_cast<unsigned>(getpid()) << 16));
  }
  std::snprintf(doorpath, sizeof doorpath, "%s", k.module.c_str());
  std::snprintf(od_control.info_path, sizeof od_control.info_path, "%s", k.host.c_str());
  od_control.od_node = std::atoi(node_text);
  od_control.od_disable_logging = true;
  EditSettings().nodes = static_cast<int16_t>(k.nodes);
  if (!k.link.account_ok || GetPlayerInfo(player, static_cast<int16_t>(k.link.account), 0) != 0) {
    std::fprintf(stderr, "kordrum: the caller's record cannot be read\n");
    return 1;
  }
  int16_t target = -5;
  if (target_text != nullptr) {
    target = static_cast<int16_t>(std::atoi(target_text));
    PresenceEntry there;
    if (ReadPresence(target, &there)) GetPlayerInfo(opponent, there.account, 0);
    char handle[21];
    std::snprintf(opp_name, sizeof opp_name, "%s",
                  ReadChatHandle(target, handle) ? handle : opponent.name);
  }
  const char* actor = k.link.handle[0] != '\0' ? k.link.handle : player.name;
  ChatAction(actor, verb, target, 0, 0);
  od_printf("\n\r");
  kit_flush();
  WritePlayerInfo(player, player.account, 0);
  return 0;
}

// `kordrum chat`: shows and empties the chat lines waiting for NODE.
int Chat(const char* dir, const char* node_text) {
  KordrumNode k;
  if (!OpenNode(dir, node_text, &k)) return 1;
  std::string chat = TakeChatRecords((k.module + "CHAT." + k.n).c_str());
  std::printf("Chat lines for node %s:\n", node_text);
  if (chat.empty())
    std::printf("  (none)\n");
  else
    PrintChat(chat);
  return 0;
}

}  // namespace

namespace {

// The usage text: on stdout for --help, on stderr after a wrong command.
int Usage(FILE* out) {
  std::fprintf(out,
               "usage: kordrum run DIR NODE MINUTES\n"
               "       kordrum say DIR NODE VERB [TARGET]\n"
               "       kordrum chat DIR NODE\n"
               "A stand-in for the Kordrum, the family's chat place, which can send its\n"
               "caller to the boardinghouse: it starts the module on NODE in its Kordrum\n"
               "form, with a one-time caller token, while keeping the caller's chat\n"
               "presence, and shows the chat lines that reached the node meanwhile.\n"
               "DIR is a board made by `hostgame make-board DIR`; the caller is the one\n"
               "whose INFO.NODE the host game wrote (`hostgame play DIR NODE` first).\n"
               "MINUTES is the time the caller has left on the board, 1 to 32767: the\n"
               "visit ends when it runs out.\n"
               "say: the caller on NODE performs a chat verb (BOW, HUG, ROB, ATTACK...),\n"
               "aimed at the caller on node TARGET when given, through the module's own\n"
               "interpreter.  chat: shows and empties the chat lines waiting for NODE.\n");
  return out == stdout ? 0 : 2;
}

// MINUTES: whole minutes, 1 to 32767, digits only.
bool ValidMinutes(const char* text) {
  size_t n = std::strlen(text);
  if (n == 0 || n > 5) return false;
  for (size_t i = 0; i < n; ++i)
    if (text[i] < '0' || text[i] > '9') return false;
  long minutes = std::strtol(text, nullptr, 10);
  return minutes >= 1 && minutes <= 32767;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0 ||
                    std::strcmp(argv[1], "help") == 0)) {
    return Usage(stdout);
  }
  if (argc == 5 && std::strcmp(argv[1], "run") == 0) {
    if (!ValidMinutes(argv[4])) {
      std::fprintf(stderr, "kordrum: MINUTES must be a whole number from 1 to 32767, not \"%s\"\n",
                   argv[4]);
      return 2;
    }
    return Run(argv[2], argv[3], argv[4]);
  }
  if ((argc == 5 || argc == 6) && std::strcmp(argv[1], "say") == 0)
    return Say(argv[2], argv[3], argv[4], argc == 6 ? argv[5] : nullptr);
  if (argc == 4 && std::strcmp(argv[1], "chat") == 0) return Chat(argv[2], argv[3]);
  return Usage(stderr);
}
