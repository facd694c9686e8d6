// The host game and Kordrum stand-ins as peers of the shared world: chat verbs
// sent through the module's interpreter, chat lines taken by the family's rule,
// and the host game showing mail that arrived while its caller was away.
#include <gtest/gtest.h>

#include <string>

#include "common/temp_dir.h"
#include "common/terminal.h"
#include "made_board.h"
#include "world/presence_file.h"

namespace {

std::string LinkFile(int account, const char* handle) {
  return std::to_string(account) + "\r\n3\r\nRIP NO\r\nFAIRY NO\r\n60\r\n" + handle +
         "\r\nFirst\r\nLast\r\n0\r\n0\r\n0\r\nINTERNAL\r\nNORMAL\r\nCLEAN MODE OFF\r\n";
}

class StandIns : public MadeBoard {
 protected:
  // Stormy (account 0) calls on node 1; Quiet (account 1) sits in the
  // Kordrum's chat on node 2.
  void TwoCallers() {
    WriteWholeFile(host_ + "INFO.1", LinkFile(0, "Stormy"));
    WriteWholeFile(host_ + "INFO.2", LinkFile(1, "Quiet"));
    uint8_t rec[PRESENCE_RECORD_SIZE];
    EncodePresence("Second", "The Kordrum", 1, rec);
    WriteWholeFile(module_ + "KWO_IGMS.2", std::string(reinterpret_cast<char*>(rec), sizeof rec));
    WriteWholeFile(module_ + "INCHAT.2", std::string("Quiet") + std::string(16, '\0'));
  }
};

TEST_F(StandIns, KordrumCallersSendVerbsAndTakeTheirChatLines) {
  TwoCallers();
  WriteWholeFile(module_ + "INCHAT.1", std::string("Stormy") + std::string(16, '\0'));

  int code = -1;
  CommandOutput(std::string(KORDRUM) + " say " + dir_ + " 1 bow 2", &code);
  ASSERT_EQ(code, 0);
  EXPECT_EQ(ReadWholeFile(module_ + "CHAT.2").size(), 360u);
  EXPECT_EQ(ReadWholeFile(module_ + "CHAT.1"), "<missing>");  // not to the own node

  std::string shown = CommandOutput(std::string(KORDRUM) + " chat " + dir_ + " 2");
  EXPECT_NE(shown.find("Stormy"), std::string::npos) << shown;
  EXPECT_NE(shown.find("bows respectfully to"), std::string::npos) << shown;
  // In the line's own colours, not as colour names.
  EXPECT_NE(shown.find("\x1b["), std::string::npos) << shown;
  EXPECT_EQ(shown.find('`'), std::string::npos) << shown;
  EXPECT_EQ(shown.find("bright blue"), std::string::npos) << shown;
  EXPECT_EQ(ReadWholeFile(module_ + "CHAT.2"), "");  // emptied while locked
  shown = CommandOutput(std::string(KORDRUM) + " chat " + dir_ + " 2");
  EXPECT_NE(shown.find("(none)"), std::string::npos) << shown;

  shown = CommandOutput(std::string(KORDRUM) + " say " + dir_ + " 1 NOSUCHVERB 2");
  EXPECT_NE(shown.find("What?!?!"), std::string::npos) << shown;
}

// Each call draws afresh: a robbery succeeds about half the time.
TEST_F(StandIns, KordrumRobberiesDrawAfreshEachCall) {
  TwoCallers();
  int stole = 0, tried = 0;
  for (int i = 0; i < 20; ++i) {
    int code = -1;
    CommandOutput(std::string(KORDRUM) + " say " + dir_ + " 1 rob 2", &code);
    ASSERT_EQ(code, 0);
    const std::string shown = CommandOutput(std::string(KORDRUM) + " chat " + dir_ + " 2");
    if (shown.find("stole gold from") != std::string::npos) ++stole;
    if (shown.find("attempted to steal gold") != std::string::npos) ++tried;
  }
  EXPECT_EQ(stole + tried, 20);
  EXPECT_GT(stole, 0);
  EXPECT_GT(tried, 0);
}

TEST_F(StandIns, TheHostGameShowsMailThatArrivedDuringTheVisit) {
  // The caller's line gives out at the first key read (input from /dev/null),
  // so the visit ends by itself through the exit sequence.
  Terminal::Options o;
  o.argv = {"/bin/sh", "-c", std::string("exec ") + HOSTGAME + " play " + dir_ + " 1 0 < /dev/null"};
  Terminal t(o);
  ASSERT_TRUE(t.wait_for("Thank you to all the beta testers", 20000)) << t.raw();
  // Meanwhile another node's curse reaches this character's mail.
  const std::string sep =
      "`2=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=\r\n";
  WriteWholeFile(host_ + "MAIL0.DAT", sep + "`2A demon visited you.\r\n`G-50\r\n" + sep);
  EXPECT_TRUE(t.wait_for("New mail in MAIL0.DAT:", 20000)) << t.screen_text();
  EXPECT_TRUE(t.wait_for("`2A demon visited you.", 5000)) << t.screen_text();
  EXPECT_TRUE(t.wait_for("`G-50", 5000));
  t.wait_exit(20000);
}

}  // namespace
