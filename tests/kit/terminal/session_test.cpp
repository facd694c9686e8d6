// The ways a visit ends while the kit waits for a key: hang-up, SIGHUP,
// SIGTERM, SIGINT, SIGQUIT, end of input and inactivity all run the before-exit hook exactly
// once, exit 0 and give the terminal back.
#include <signal.h>

#include <gtest/gtest.h>

#include "kit_env.h"

namespace {

enum class Way { Hangup, Sighup, Sigterm, Sigint, Sigquit, EndOfInput, Inactivity, Finish };

struct EndCase {
  const char* name;
  Way way;
  bool hook_exits;  // the hook calls od_exit itself
};

void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }

const EndCase kEnds[] = {
    {"hangup", Way::Hangup, false},
    {"sighup", Way::Sighup, false},
    {"sigterm", Way::Sigterm, false},
    {"sigint", Way::Sigint, false},
    {"sigquit", Way::Sigquit, false},
    {"end_of_input", Way::EndOfInput, false},
    {"inactivity", Way::Inactivity, false},
    {"scenario_end", Way::Finish, false},
    {"hangup_hook_reenters", Way::Hangup, true},
    {"sigterm_hook_reenters", Way::Sigterm, true},
};

class VisitEnd : public ::testing::TestWithParam<EndCase>, public KitEnv {};

TEST_P(VisitEnd, RunsTheHookOnceAndExitsZero) {
  const EndCase& c = GetParam();
  std::vector<std::string> args = {"--hook", path("hook.txt")};
  if (c.hook_exits) args.push_back("--hook-exits");
  if (c.way == Way::EndOfInput) {
    write_file("keys.txt", "ab");
    args.insert(args.end(), {"--stdin", path("keys.txt")});
  }
  if (c.way == Way::Inactivity) {
    write_file("kit.cfg", "InactivityTimeout 1\n");
    args.insert(args.end(), {"--config", path("kit.cfg")});
  }
  args.push_back(c.way == Way::Finish ? "input" : "keys");
  if (c.way == Way::Finish) args.insert(args.end(), {"10", "32", "126"});
  auto t = start(args);

  if (c.way == Way::EndOfInput) {
    // The keys in the file arrive, then the end of input ends the visit.
    EXPECT_TRUE(t->wait_for("KEY 97")) << t->screen_text();
  } else if (c.way == Way::Finish) {
    ASSERT_TRUE(t->wait_for("Enter text:")) << t->screen_text();
    EXPECT_FALSE(t->line_mode());
    t->type("x\r");
    ASSERT_TRUE(t->wait_for("INPUT DONE")) << t->screen_text();
    t->type("n");
    ASSERT_TRUE(t->wait_for("NEXT 110")) << t->screen_text();
    t->type("q");
  } else {
    ASSERT_TRUE(t->wait_for("WAITING FOR KEYS")) << t->screen_text();
    EXPECT_FALSE(t->line_mode()) << "raw mode while the visit runs";
    t->type("k");
    ASSERT_TRUE(t->wait_for("KEY 107")) << t->screen_text();
  }
  switch (c.way) {
    case Way::Hangup: t->hangup(); break;
    case Way::Sighup: t->signal(SIGHUP); break;
    case Way::Sigterm: t->signal(SIGTERM); break;
    case Way::Sigint: t->signal(SIGINT); break;
    case Way::Sigquit: t->signal(SIGQUIT); break;
    default: break;
  }
  int code = t->wait_exit(15000);
  if (c.hook_exits) {
    EXPECT_TRUE(code == 0 || code == 3) << code;  // no crash, no loop
  } else {
    EXPECT_EQ(code, 0);
  }
  EXPECT_EQ(read_file("hook.txt"), "hook\n");
  if (c.way != Way::Hangup && c.way != Way::EndOfInput) {
    EXPECT_TRUE(t->line_mode()) << "terminal given back in line mode";
  }
}

INSTANTIATE_TEST_SUITE_P(Kit, VisitEnd, ::testing::ValuesIn(kEnds), CaseName());

}  // namespace
