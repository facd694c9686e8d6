// The host link files: INFO.n parsed into the kit's caller settings and written
// back byte for byte with CR LF, and the node file's serial settings.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "startup/host_link.h"

namespace {

// ParseLinkFile gets the bytes with their length and fills a default-constructed LinkFile.
LinkFile Parse(const std::string& text) {
  LinkFile link;
  ParseLinkFile(text.data(), text.size(), &link);
  return link;
}

// A link file as the host game writes it, with the given lines 2, 3, 8, 9-11.
std::string Info(const char* mode, const char* rip, const char* last, const char* port,
                 const char* speed1, const char* speed2) {
  return std::string("7\r\n") + mode + "\r\n" + rip + "\r\nFAIRY NO\r\n45\r\nThorn\r\nAnn\r\n" +
         last + "\r\n" + port + "\r\n" + speed1 + "\r\n" + speed2 +
         "\r\nINTERNAL\r\nNORMAL\r\nCLEAN MODE OFF\r\n";
}

// The parsed caller fields are copied into a zero-initialised YolmLink, the form in which
// FormatLinkFile takes them.
YolmLink ToYolm(const LinkFile& link) {
  YolmLink y{};
  y.fairy = link.fairy;
  y.clean_mode = link.clean_mode;
  y.account = link.account;
  std::strcpy(y.first_name, link.first_name);
  std::strcpy(y.last_name, link.last_name);
  y.speed1 = link.speed1;
  y.speed2 = link.speed2;
  y.port = link.port;
  std::strcpy(y.status_word, link.status_word);
  return y;
}

}  // namespace

TEST(LinkFile, ReadsEveryLineAndWritesTheSameFileBack) {
  // Every one of the fourteen lines carries a value that is not a default, so the round trip below
  // checks each line.
  const std::string on_disk =
      "12\r\n3\r\nRIP NO\r\nFAIRY YES\r\n58\r\nGrimjaw\r\nWalter\r\nBrenner\r\n2\r\n"
      "28800\r\n57600\r\nINTERNAL\r\nNORMAL\r\nCLEAN MODE ON\r\n";
  LinkFile link = Parse(on_disk);
  EXPECT_TRUE(link.account_ok);
  EXPECT_EQ(link.account, 12);
  EXPECT_EQ(link.display_mode, 3);
  EXPECT_FALSE(link.rip);
  EXPECT_TRUE(link.fairy);
  EXPECT_EQ(link.minutes, 58);
  EXPECT_STREQ(link.handle, "Grimjaw");
  EXPECT_STREQ(link.first_name, "Walter");
  EXPECT_STREQ(link.last_name, "Brenner");
  // The port is kept as the character from the file, not as a number.
  EXPECT_EQ(link.port, '2');
  EXPECT_EQ(link.speed1, 28800);
  EXPECT_EQ(link.speed2, 57600);
  EXPECT_STREQ(link.status_word, "NORMAL");
  EXPECT_TRUE(link.clean_mode);

  // RIP and ANSI come from the effects, and minutes and handle from the parsed file, so the bytes
  // written must equal the bytes read.
  LinkEffects fx = LinkFileEffects(link, false);
  EXPECT_EQ(FormatLinkFile(ToYolm(link), fx.rip, fx.ansi, link.minutes, link.handle, false),
            on_disk);
}

TEST(LinkFile, WriteBackCarriesTheVisitsChanges) {
  LinkFile link = Parse(Info("3", "RIP NO", "", "0", "0", "0"));
  YolmLink y = ToYolm(link);
  y.fairy = 1;  // a fairy found during the visit
  // 45 minutes on arrival, 38 left: the time spent counts against the caller.
  EXPECT_EQ(FormatLinkFile(y, true, true, 38, "Thorn", true),
            "7\r\n5\r\nRIP YES\r\nFAIRY YES\r\n38\r\nThorn\r\nAnn\r\n\r\n0\r\n0\r\n0\r\n"
            "FOSSIL\r\nNORMAL\r\nCLEAN MODE OFF\r\n");
  EXPECT_EQ(FormatLinkFile(y, false, false, 0, "Thorn", false).substr(0, 25),
            "7\r\n1\r\nRIP NO\r\nFAIRY YES\r\n");
}

TEST(LinkFile, DisplayModeAndRip) {
  struct Case {
    const char* mode;
    const char* rip;
    bool ansi, is_rip;
  } cases[] = {
      {"2", "RIP NO", false, false},  // 2 is below ANSI
      {"3", "RIP NO", true, false},
      {"5", "RIP NO", true, false},
      {"1", "rip yes", true, true},   // RIP in any case turns ANSI on too
      {"2", "Rip Yes  ", true, true},
      {"3", "RIP YESS", true, false},
  };
  // Case and trailing blanks are ignored when RIP YES is matched, but an extra letter, as in RIP
  // YESS, is not; display mode 3 or higher turns ANSI on.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.mode) + " / " + c.rip);
    LinkEffects fx = LinkFileEffects(Parse(Info(c.mode, c.rip, "X", "1", "2400", "0")), false);
    EXPECT_EQ(fx.ansi, c.ansi);
    EXPECT_EQ(fx.rip, c.is_rip);
  }
}

TEST(LinkFile, ConnectionSpeedAndPort) {
  struct Case {
    const char* port;
    const char* speed1;
    const char* speed2;
    bool majorbbs;
    long baud;
    int port_number;
  } cases[] = {
      {"0", "19200", "38400", false, 0, 0},  // local whatever the speeds say
      {"0", "19200", "38400", true, 0, 0},
      {"1", "9600", "0", false, 9600, 0},
      {"1", "9600", "14400", false, 14400, 0},
      {"2", "0", "14400", false, 0, 1},      // line 10 at 0 means local on a plain host
      {"2", "0", "14400", true, 14400, 1},   // but not on a MajorBBS
      {"4", "0", "0", true, 0, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.port) + " " + c.speed1 + " " + c.speed2);
    LinkEffects fx =
        LinkFileEffects(Parse(Info("3", "RIP NO", "X", c.port, c.speed1, c.speed2)), c.majorbbs);
    EXPECT_EQ(fx.baud, c.baud);
    EXPECT_EQ(fx.port, c.port_number);
  }
}

// An empty last name gives the first name alone, with no trailing blank.
TEST(LinkFile, UserNameWithoutEmptyLastName) {
  EXPECT_STREQ(LinkFileEffects(Parse(Info("3", "RIP NO", "", "0", "0", "0")), false).user_name,
               "Ann");
  EXPECT_STREQ(LinkFileEffects(Parse(Info("3", "RIP NO", "Lee", "0", "0", "0")), false).user_name,
               "Ann Lee");
}

TEST(LinkFile, LineEndsCtrlZAndShortFiles) {
  // LF alone, a Ctrl-Z after line 6: what follows it is not read.
  LinkFile link = Parse("3\n3\nRIP NO\nfairy yes\n20\nMoss\x1a\nAnn\nLee\n1\n");
  EXPECT_EQ(link.account, 3);
  EXPECT_TRUE(link.fairy);
  EXPECT_STREQ(link.handle, "Moss");
  // Lines after the Ctrl-Z are missing, so their fields keep their empty or false defaults.
  EXPECT_STREQ(link.first_name, "");
  EXPECT_EQ(link.port, '\0');
  EXPECT_FALSE(link.clean_mode);

  // Over-long texts are cut to their fields, never beyond.
  std::string long_name(200, 'n');
  link = Parse("1\n3\nRIP NO\nFAIRY NO\n5\n" + long_name + "\n" + long_name + "\n" + long_name +
               "\n1\n2400\n0\nX\n" + long_name + "\nCLEAN MODE ON\n");
  // Each text is cut to its array less the terminating NUL: the names to 25 characters, the status
  // word to 80.
  EXPECT_EQ(std::strlen(link.handle), sizeof link.handle - 1);
  EXPECT_EQ(std::strlen(link.first_name), 25u);
  EXPECT_EQ(std::strlen(link.last_name), 25u);
  EXPECT_EQ(std::strlen(link.status_word), 80u);
  EXPECT_TRUE(link.clean_mode);
}

// An account is accepted only as a number from 0 to 32767, with blanks around it allowed but no
// sign and no trailing letters.
TEST(LinkFile, AccountMustBeAPlainRecordNumber) {
  struct Case {
    const char* line;
    bool ok;
  } cases[] = {{"0", true},   {"32767", true}, {" 12 ", true}, {"-1", false},
               {"x", false},  {"12x", false},  {"32768", false}, {"", false},
               {"+5", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    LinkFile link = Parse(std::string(c.line) + "\r\n3\r\n");
    EXPECT_EQ(link.account_ok, c.ok);
  }
}

TEST(NodeFile, PortAddressAndIrq) {
  unsigned address = 0;
  char irq = 0;
  std::string crlf = "a\r\nb\r\nc\r\nPORT 3F8 4\r\n";
  EXPECT_TRUE(ParseNodeFile(crlf.data(), crlf.size(), &address, &irq));
  EXPECT_EQ(address, 0x3F8u);
  EXPECT_EQ(irq, '4');
  std::string lower = "a\nb\nc\nportaddr 2f8 3\n";
  EXPECT_TRUE(ParseNodeFile(lower.data(), lower.size(), &address, &irq));
  EXPECT_EQ(address, 0x2F8u);
  EXPECT_EQ(irq, '3');

  address = 7;
  std::string other = "a\nb\nc\nCOM1 3F8 4\n";
  EXPECT_FALSE(ParseNodeFile(other.data(), other.size(), &address, &irq));
  std::string short_file = "a\nb\nPORT 3F8 4\n";
  EXPECT_FALSE(ParseNodeFile(short_file.data(), short_file.size(), &address, &irq));
  EXPECT_EQ(address, 7u);
}
