// The session's ways out, each in a child process: end of input, a write
// error, SIGHUP/SIGTERM at a key wait, inactivity and time-out all end through
// od_exit with code 0 and run the before-exit hook exactly once.  Also the log.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <functional>
#include <string>

#include "common/temp_dir.h"
#include "kit/session.h"
#include "kit_fixture.h"

namespace {

char g_marker[64];

// Waits (at most 10 s) until process `pid` sleeps in the kernel at a place
// whose name holds `where` ("poll" for a key wait, "pipe_write" for a
// blocked write): the condition a signal test waits on before it sends.
void wait_until_blocked(pid_t pid, const char* where) {
  const std::string path = "/proc/" + std::to_string(pid) + "/wchan";
  for (int i = 0; i < 10000; ++i) {
    if (ReadWholeFile(path).find(where) != std::string::npos) return;
    usleep(1000);
  }
}
bool g_hook_reenters = false;

void append_marker(const char* text) {
  int fd = open(g_marker, O_WRONLY | O_APPEND | O_CREAT, 0600);
  if (fd < 0) return;
  ssize_t ignored = write(fd, text, strlen(text));
  (void)ignored;
  close(fd);
}

void hook() {
  append_marker("H");
  od_printf("bye\r\n");  // dropped when the line is gone
  if (g_hook_reenters) od_exit(0, false);
}

class Session : public KitIo {
 protected:
  void SetUp() override {
    KitIo::SetUp();
    snprintf(g_marker, sizeof g_marker, "%s", dir_.file("marker").c_str());
    g_hook_reenters = false;
    od_control.od_before_exit = hook;
    snprintf(od_control.od_prog_name, sizeof od_control.od_prog_name, "Test Door");
    snprintf(od_control.user_name, sizeof od_control.user_name, "Ann");
    snprintf(od_control.od_logfile_name, sizeof od_control.od_logfile_name, "%s", log_.c_str());
  }
  std::string marker() { return ReadWholeFile(g_marker); }
  // True when the log's last line ends the visit for `reason`.
  bool logged_end(const std::string& reason) {
    std::string log = ReadWholeFile(log_);
    std::string last = "Exiting with errorlevel 0 (" + reason + ")\r\n";
    return log.size() >= last.size() && log.compare(log.size() - last.size(), last.size(), last) == 0;
  }

  TempDir dir_;
  const std::string log_ = dir_.file("VOR001.LOG");
};

using SessionDeathTest = Session;

TEST_F(SessionDeathTest, EndOfInputAtKeyWait) {
  close(keys_[1]);
  keys_[1] = -1;
  EXPECT_EXIT(
      {
        od_init();
        od_get_key(true);
        _exit(9);
      },
      ::testing::ExitedWithCode(0), "");
  EXPECT_EQ(marker(), "H");
  EXPECT_TRUE(logged_end("carrier lost")) << ReadWholeFile(log_);
}

TEST_F(SessionDeathTest, WriteErrorEndsTheVisit) {
  close(out_[0]);
  out_[0] = -1;
  EXPECT_EXIT(
      {
        alarm(20);
        signal(SIGPIPE, SIG_DFL);  // od_init must make the write fail quietly
        od_init();
        od_printf("hello\r\n");
        od_get_key(true);
        _exit(9);
      },
      ::testing::ExitedWithCode(0), "");
  EXPECT_EQ(marker(), "H");
  EXPECT_TRUE(logged_end("carrier lost")) << ReadWholeFile(log_);
}

TEST_F(SessionDeathTest, HangupSignalsAtKeyWait) {
  const struct {
    int sig;
    const char* logged;
  } cases[] = {{SIGHUP, "carrier lost: SIGHUP"},
               {SIGTERM, "signal SIGTERM"},
               {SIGINT, "signal SIGINT"},
               {SIGQUIT, "signal SIGQUIT"}};
  for (const auto& c : cases) {
    const int sig = c.sig;
    EXPECT_EXIT(
        {
          alarm(20);
          od_init();
          pid_t self = getpid();
          if (fork() == 0) {
            wait_until_blocked(self, "poll");  // asleep in its key wait
            kill(self, sig);
            _exit(0);
          }
          od_get_key(true);
          _exit(9);
        },
        ::testing::ExitedWithCode(0), "")
        << sig;
    EXPECT_EQ(marker(), "H") << sig;
    EXPECT_TRUE(logged_end(c.logged))
        << ReadWholeFile(log_);
    unlink(g_marker);
  }
}

// The caller's side stops taking output (nobody reads the pipe): a hang-up
// signal still ends the visit through the hook instead of leaving the
// process blocked in its write.
TEST_F(SessionDeathTest, HangupSignalWhileOutputIsStuck) {
  EXPECT_EXIT(
      {
        alarm(20);  // a write that never returns fails the test instead of hanging it
        od_init();
        pid_t self = getpid();
        if (fork() == 0) {
          wait_until_blocked(self, "pipe_write");  // blocked in its write
          kill(self, SIGTERM);
          _exit(0);
        }
        std::string big(1 << 20, 'x');  // far more than the pipe holds
        od_disp(big.data(), static_cast<int>(big.size()), true);
        od_get_key(true);
        _exit(9);
      },
      ::testing::ExitedWithCode(0), "");
  EXPECT_EQ(marker(), "H");
}

TEST_F(SessionDeathTest, ExitFromInsideTheHookRunsItOnce) {
  g_hook_reenters = true;
  EXPECT_EXIT(od_exit(0, false), ::testing::ExitedWithCode(0), "");
  EXPECT_EQ(marker(), "H");
  EXPECT_EXIT(od_exit(3, false), ::testing::ExitedWithCode(0), "");  // the inner call's code
}

// A hook that goes on using the kit after the line is gone (output, the
// kernel, short waits) is not cut short; only a wait for a key that can never
// come ends the visit.
void busy_hook() {
  append_marker("H");
  od_printf("saving...\r\n");
  od_kernel();
  od_wait_input(20);
  if (od_get_key(false) != 0) append_marker("?");
  append_marker("E");
  od_get_key(true);
  append_marker("X");
}

TEST_F(SessionDeathTest, HookRunsToItsEndAfterCarrierLoss) {
  od_control.od_before_exit = busy_hook;
  for (bool sigterm : {true, false}) {
    if (!sigterm) {
      close(keys_[1]);  // end of input
      keys_[1] = -1;
    }
    EXPECT_EXIT(
        {
          alarm(20);  // a hook that never ends fails the test instead of hanging it
          od_init();
          if (sigterm) kill(getpid(), SIGTERM);
          od_get_key(true);
          _exit(9);
        },
        ::testing::ExitedWithCode(0), "")
        << (sigterm ? "SIGTERM" : "end of input");
    EXPECT_EQ(marker(), "HE") << (sigterm ? "SIGTERM" : "end of input");
    unlink(g_marker);
  }
}

TEST_F(SessionDeathTest, ExitCodeIsPassedOn) {
  EXPECT_EXIT(od_exit(5, false), ::testing::ExitedWithCode(5), "");
}

TEST_F(SessionDeathTest, InactivityEndsWithANotice) {
  od_control.od_inactivity = 120;
  EXPECT_EXIT(
      {
        alarm(20);
        od_init();
        session_advance_clock(100 * 1000);
        type("k");  // a key starts the inactivity count again
        if (od_get_key(true) != 'k') _exit(7);
        session_advance_clock(100 * 1000);
        if (od_get_key(false) != 0) _exit(8);
        session_advance_clock(20 * 1000);
        od_get_key(true);
        _exit(9);
      },
      ::testing::ExitedWithCode(0), "");
  EXPECT_EQ(marker(), "H");
  EXPECT_TRUE(logged_end("inactivity time-out")) << ReadWholeFile(log_);
  EXPECT_NE(sent().find("No key was pressed for too long"), std::string::npos);
}

// 0 set by the program means no time-out at all (the sysop's configuration
// program sets it); only a record left as it was gets the default.
TEST_F(SessionDeathTest, InactivityZeroMeansNone) {
  EXPECT_EQ(OdControl{}.od_inactivity, 300);
  od_control.od_inactivity = 0;
  EXPECT_EXIT(
      {
        alarm(20);
        od_init();
        if (od_control.od_inactivity != 0) _exit(7);
        session_advance_clock(30 * 60 * 1000LL);  // far past the 300 s default
        if (od_get_key(false) != 0) _exit(8);
        type("k");
        if (od_get_key(true) != 'k') _exit(10);
        _exit(11);
      },
      ::testing::ExitedWithCode(11), "");
  EXPECT_EQ(marker().find('H'), std::string::npos) << "the hook ran: the visit ended";
}

TEST_F(SessionDeathTest, InactivityEndsARealWait) {
  od_control.od_inactivity = 1;
  EXPECT_EXIT(
      {
        alarm(20);
        od_init();
        od_get_key(true);
        _exit(9);
      },
      ::testing::ExitedWithCode(0), "");
  EXPECT_EQ(marker(), "H");
}

void record_time_left() {
  char text[16];
  snprintf(text, sizeof text, "T%d", od_control.user_timelimit);
  append_marker(text);
}

TEST_F(SessionDeathTest, TimeLeftCountsDownAndEndsTheVisit) {
  od_control.od_before_exit = record_time_left;
  EXPECT_EXIT(
      {
        alarm(20);
        od_init();
        if (od_control.user_timelimit != 60) _exit(7);  // the default
        od_control.user_timelimit = 3;  // the module's own figure starts the count
        od_kernel();
        if (od_control.user_timelimit != 3) _exit(8);
        session_advance_clock(61 * 1000);  // 1:59 left shows as 2 minutes
        od_kernel();
        if (od_control.user_timelimit != 2) _exit(10);
        type("k");  // keys keep coming: only the time runs out
        session_advance_clock(60 * 1000);
        if (od_get_key(true) != 'k') _exit(11);
        if (od_control.user_timelimit != 1) _exit(12);
        session_advance_clock(59 * 1000);
        od_get_key(true);
        _exit(9);
      },
      ::testing::ExitedWithCode(0), "");
  EXPECT_EQ(marker(), "T0");
  EXPECT_NE(sent().find("Your time for this call is used up."), std::string::npos);
  EXPECT_TRUE(logged_end("time used up")) << ReadWholeFile(log_);
}

TEST_F(SessionDeathTest, TimeLeftAtExitIsCurrent) {
  od_control.od_before_exit = record_time_left;
  od_control.user_timelimit = 10;
  EXPECT_EXIT(
      {
        od_init();
        session_advance_clock(150 * 1000);
        od_exit(0, false);
      },
      ::testing::ExitedWithCode(0), "");
  EXPECT_EQ(marker(), "T8");
}

void no_file() { append_marker("N"); }

TEST_F(SessionDeathTest, NoCallerDataCallsTheHookForIt) {
  od_control.user_name[0] = '\0';
  od_control.od_disable_dropfile = true;
  od_control.od_no_file_func = no_file;
  EXPECT_EXIT(
      {
        od_init();
        od_exit(0, false);
      },
      ::testing::ExitedWithCode(0), "");
  EXPECT_EQ(marker(), "NH");
}

TEST_F(SessionDeathTest, LogHasTimestampedDosLines) {
  EXPECT_EXIT(
      {
        od_init();
        od_log_write("ERROR Opening: x\x1b[31m\r\nforged");
        od_exit(0, false);
      },
      ::testing::ExitedWithCode(0), "");
  std::string log = ReadWholeFile(log_);
  // "> DD Mon HH:MM:SS  text" CR LF, every line.
  std::string texts;
  size_t at = 0, end;
  while ((end = log.find("\r\n", at)) != std::string::npos) {
    std::string line = log.substr(at, end - at);
    at = end + 2;
    const std::string shape = "> 00 Mon 00:00:00  ";
    ASSERT_GT(line.size(), shape.size()) << line;
    for (size_t i = 0; i < shape.size(); ++i) {
      char want = shape[i], got = line[i];
      bool ok = want == '0' ? isdigit(static_cast<unsigned char>(got))
                : (i >= 5 && i <= 7) ? isalpha(static_cast<unsigned char>(got))
                                     : got == want;
      EXPECT_TRUE(ok) << line;
    }
    EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << line;
    texts += line.substr(shape.size()) + "|";
  }
  EXPECT_EQ(at, log.size()) << "text after the last line end";
  EXPECT_EQ(texts, "Test Door starting|ERROR Opening: x[31mforged|Exiting with errorlevel 0|")
      << log;
}

TEST_F(SessionDeathTest, DisableLoggingWritesNoLog) {
  std::string cfg = dir_.file("QELVARA.CFG");
  WriteWholeFile(cfg, "DisableLogging\r\n");
  snprintf(od_control.od_config_filename, sizeof od_control.od_config_filename, "%s", cfg.c_str());
  EXPECT_EXIT(
      {
        od_init();
        od_log_write("anything");
        od_exit(0, false);
      },
      ::testing::ExitedWithCode(0), "");
  EXPECT_NE(access(log_.c_str(), F_OK), 0);
}

// A pseudo-terminal stands in for the local console: raw mode must be on
// during the visit and the settings found must be back after any way out.
TEST_F(SessionDeathTest, TerminalRestoredOnEveryWayOut) {
  int master = posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(grantpt(master), 0);
  ASSERT_EQ(unlockpt(master), 0);
  int slave = open(ptsname(master), O_RDWR | O_NOCTTY);
  ASSERT_GE(slave, 0);
  struct termios before;
  ASSERT_EQ(tcgetattr(slave, &before), 0);
  ASSERT_TRUE(before.c_lflag & ICANON);

  enum Way { kOdExit, kExitCall, kSigterm, kSigquit, kSigill };
  const struct {
    Way way;
    const char* name;
    std::function<bool(int)> ends;
  } cases[] = {
      {kOdExit, "od_exit", ::testing::ExitedWithCode(0)},
      {kExitCall, "exit()", ::testing::ExitedWithCode(1)},
      {kSigterm, "SIGTERM at a key wait", ::testing::ExitedWithCode(0)},
      {kSigquit, "SIGQUIT at a key wait", ::testing::ExitedWithCode(0)},
      // A crash signal nobody else handles (the sanitizers leave SIGILL alone).
      {kSigill, "SIGILL", ::testing::KilledBySignal(SIGILL)},
  };
  for (const auto& c : cases) {
    EXPECT_EXIT(
        {
          wire_use_fds(slave, out_[1]);
          od_init();
          struct termios during;
          if (tcgetattr(slave, &during) != 0 || (during.c_lflag & (ICANON | ECHO))) _exit(42);
          switch (c.way) {
            case kOdExit: od_exit(0, false);
            case kExitCall: exit(1);
            case kSigterm: kill(getpid(), SIGTERM); od_get_key(true); break;
            case kSigquit: kill(getpid(), SIGQUIT); od_get_key(true); break;
            case kSigill: raise(SIGILL); break;
          }
          _exit(9);
        },
        c.ends, "")
        << c.name;
    struct termios after;
    ASSERT_EQ(tcgetattr(slave, &after), 0);
    EXPECT_EQ(after.c_lflag, before.c_lflag) << c.name;
    EXPECT_EQ(after.c_iflag, before.c_iflag) << c.name;
    EXPECT_EQ(after.c_oflag, before.c_oflag) << c.name;
  }
  close(slave);
  close(master);
}

using Carrier = KitIo;

TEST_F(Carrier, LocalVisitReportsNoRemote) {
  od_control.baud = 0;
  od_control.od_error = ERR_NONE;
  EXPECT_FALSE(od_carrier());
  EXPECT_EQ(od_control.od_error, ERR_NOREMOTE);
  od_control.baud = 19200;
  od_control.od_error = ERR_NONE;
  EXPECT_TRUE(od_carrier());
  EXPECT_EQ(od_control.od_error, ERR_NONE);
}

}  // namespace
