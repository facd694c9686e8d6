// The host game's add-on list: the entry line, install (append) and uninstall
// (rewrite without every matching entry), compared byte for byte.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "common/temp_dir.h"
#include "startup/third_party.h"

namespace {

const char kDescription[] = "`@V`4orna's `@B`4oardinghouse of `#Q`5elvara";

// A list with another module's entry on either side of where ours goes.
const char kOtherEntries[] =
    "/bbs/igm/OTHER * /bbs/yolm/\r\n"
    "Another module\r\n";

std::string Line(const char* host_dir, bool mbbs) {
  char line[THIRD_PARTY_LINE_MAX + 1];
  EXPECT_TRUE(BuildInstallLine(line, sizeof line, "/bbs/vornas/", "VORNAS", host_dir, mbbs));
  return line;
}

TEST(ThirdParty, InstallLineForms) {
  EXPECT_EQ(Line("/bbs/yolm/", false), "/bbs/vornas/VORNAS * /bbs/yolm/");
  EXPECT_EQ(Line("/bbs/yolm/", true), "/bbs/vornas/VORNAS * /bbs/yolm/ MBBS");
  EXPECT_EQ(Line("C:\\YOLM\\", false), "/bbs/vornas/VORNAS * C:\\YOLM\\");

  // Refused, not clipped, when it does not fit.
  char small[31];  // the 31-character line needs 32 bytes
  EXPECT_FALSE(BuildInstallLine(small, sizeof small, "/bbs/vornas/", "VORNAS", "/bbs/yolm/", false));
  EXPECT_STREQ(small, "");
  std::string long_dir(THIRD_PARTY_LINE_MAX, 'x');
  char line[THIRD_PARTY_LINE_MAX + 1];
  EXPECT_FALSE(BuildInstallLine(line, sizeof line, "/d/", "VORNAS", long_dir.c_str(), false));
}

TEST(ThirdParty, ListPathUsesForwardSlashes) {
  char path[64];
  ASSERT_TRUE(ThirdPartyPath(path, sizeof path, "/bbs/yolm/"));
  EXPECT_STREQ(path, "/bbs/yolm/3RDPARTY.DAT");
  ASSERT_TRUE(ThirdPartyPath(path, sizeof path, "C:\\YOLM\\"));
  EXPECT_STREQ(path, "C:/YOLM/3RDPARTY.DAT");
  EXPECT_FALSE(ThirdPartyPath(path, 20, "/bbs/yolm/"));
}

TEST(ThirdParty, InstallTwiceThenOneUninstallRemovesBoth) {
  TempDir dir;
  std::string dat = dir.file("3RDPARTY.DAT");
  WriteWholeFile(dat, kOtherEntries);
  std::string line = Line("/bbs/yolm/", false);

  ASSERT_EQ(InstallThirdPartyEntry(dat.c_str(), line.c_str(), kDescription), 0);
  ASSERT_EQ(InstallThirdPartyEntry(dat.c_str(), line.c_str(), kDescription), 0);
  std::string entry = line + "\r\n" + kDescription + "\r\n";
  EXPECT_EQ(ReadWholeFile(dat), kOtherEntries + entry + entry);

  // The host game's own lines around ours survive, and ours go with their
  // description lines.
  WriteWholeFile(dat, ReadWholeFile(dat) + "/bbs/igm/LAST * /bbs/yolm/\r\nLast one\r\n");
  EXPECT_EQ(UninstallThirdPartyEntry(dat.c_str(), line.c_str()), UninstallResult::kRemoved);
  EXPECT_EQ(ReadWholeFile(dat),
            std::string(kOtherEntries) + "/bbs/igm/LAST * /bbs/yolm/\r\nLast one\r\n");
  EXPECT_EQ(ListDirectory(dir.path()), "3RDPARTY.DAT ");
}

// The host game's list belongs to the host game's user and may be a link to
// a list kept elsewhere: the rewrite keeps both.
TEST(ThirdParty, UninstallKeepsOwnerModeAndLink) {
  TempDir dir;
  std::string real = dir.file("real.DAT");
  std::string dat = dir.file("3RDPARTY.DAT");
  std::string line = Line("/bbs/yolm/", false);
  WriteWholeFile(real, std::string(kOtherEntries) + line + "\r\n" + kDescription + "\r\n");
  ASSERT_EQ(chmod(real.c_str(), 0604), 0);
  bool root = geteuid() == 0;
  if (root) {
    ASSERT_EQ(chown(real.c_str(), 65534, 65534), 0);
  }
  ASSERT_EQ(symlink("real.DAT", dat.c_str()), 0);

  EXPECT_EQ(UninstallThirdPartyEntry(dat.c_str(), line.c_str()), UninstallResult::kRemoved);
  EXPECT_EQ(ReadWholeFile(real), kOtherEntries);
  struct stat st;
  ASSERT_EQ(lstat(dat.c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  ASSERT_EQ(stat(real.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0604u);
  if (root) {
    EXPECT_EQ(st.st_uid, 65534u);
    EXPECT_EQ(st.st_gid, 65534u);
  }
  EXPECT_EQ(ListDirectory(dir.path()), "3RDPARTY.DAT real.DAT ");
}

TEST(ThirdParty, InstallCreatesAMissingList) {
  TempDir dir;
  std::string dat = dir.file("3RDPARTY.DAT");
  std::string line = Line("/bbs/yolm/", true);
  ASSERT_EQ(InstallThirdPartyEntry(dat.c_str(), line.c_str(), kDescription), 0);
  EXPECT_EQ(ReadWholeFile(dat), line + "\r\n" + kDescription + "\r\n");

  EXPECT_EQ(InstallThirdPartyEntry(dir.file("no/such/dir/3RDPARTY.DAT").c_str(), line.c_str(),
                                   kDescription),
            -1);
}

// A list whose last line has no line end, or that ends in a DOS end-of-file
// mark, still gets the entry on lines of its own where readers will see it.
TEST(ThirdParty, InstallStartsOnAFreshLine) {
  const struct {
    const char* before;
    const char* kept;
  } cases[] = {
      {"/bbs/igm/OTHER * /bbs/yolm/\r\nAnother module", "/bbs/igm/OTHER * /bbs/yolm/\r\nAnother module\r\n"},
      {"/bbs/igm/OTHER * /bbs/yolm/\r\nAnother module\r\n\x1a", kOtherEntries},
      {"/bbs/igm/OTHER * /bbs/yolm/\r\nAnother module\x1a", "/bbs/igm/OTHER * /bbs/yolm/\r\nAnother module\r\n"},
  };
  std::string line = Line("/bbs/yolm/", false);
  for (const auto& c : cases) {
    TempDir dir;
    std::string dat = dir.file("3RDPARTY.DAT");
    WriteWholeFile(dat, c.before);
    ASSERT_EQ(InstallThirdPartyEntry(dat.c_str(), line.c_str(), kDescription), 0);
    EXPECT_EQ(ReadWholeFile(dat), c.kept + line + "\r\n" + kDescription + "\r\n");
  }
}

TEST(ThirdParty, UninstallMatchesWithoutRegardToCaseOnly) {
  TempDir dir;
  std::string dat = dir.file("3RDPARTY.DAT");
  // LF-only lines and a different case still match; a line with the MBBS
  // marker or another directory does not.  Text after Ctrl-Z is not read.
  WriteWholeFile(dat,
                 "/BBS/VORNAS/vornas * /BBS/YOLM/\nold description\n"
                 "/bbs/vornas/VORNAS * /bbs/yolm/ MBBS\nmbbs description\n"
                 "/bbs/vornas/VORNAS * /bbs/yolm2/\nother dir description\n"
                 "\x1a/bbs/vornas/VORNAS * /bbs/yolm/\n");
  EXPECT_EQ(UninstallThirdPartyEntry(dat.c_str(), Line("/bbs/yolm/", false).c_str()),
            UninstallResult::kRemoved);
  EXPECT_EQ(ReadWholeFile(dat),
            "/bbs/vornas/VORNAS * /bbs/yolm/ MBBS\r\nmbbs description\r\n"
            "/bbs/vornas/VORNAS * /bbs/yolm2/\r\nother dir description\r\n");
}

// After the sysop changes the host directory or the Major BBS setting, the old
// entry no longer matches and stays in the list.
TEST(ThirdParty, UninstallAfterSettingsChangeKeepsTheOldEntry) {
  TempDir dir;
  std::string dat = dir.file("3RDPARTY.DAT");
  WriteWholeFile(dat, kOtherEntries);
  std::string old_line = Line("/bbs/yolm/", false);
  ASSERT_EQ(InstallThirdPartyEntry(dat.c_str(), old_line.c_str(), kDescription), 0);
  std::string installed = ReadWholeFile(dat);

  for (const std::string& changed : {Line("/bbs/yolm-new/", false), Line("/bbs/yolm/", true)}) {
    EXPECT_EQ(UninstallThirdPartyEntry(dat.c_str(), changed.c_str()), UninstallResult::kRemoved);
    EXPECT_EQ(ReadWholeFile(dat), installed);
  }
}

TEST(ThirdParty, UninstallFailuresLeaveTheListAlone) {
  TempDir dir;
  std::string dat = dir.file("3RDPARTY.DAT");
  std::string line = Line("/bbs/yolm/", false);

  // Missing list: reported, and not created.
  EXPECT_EQ(UninstallThirdPartyEntry(dat.c_str(), line.c_str()), UninstallResult::kOpenFailed);
  EXPECT_EQ(ListDirectory(dir.path()), "");

  // Larger than the module loads: reported, file untouched.
  std::string big = line + "\r\nd\r\n" + std::string(THIRD_PARTY_FILE_MAX, 'z');
  WriteWholeFile(dat, big);
  EXPECT_EQ(UninstallThirdPartyEntry(dat.c_str(), line.c_str()), UninstallResult::kTooLarge);
  EXPECT_EQ(ReadWholeFile(dat), big);

  // The rewrite fails part-way: the old list stands, no temporary file left.
  std::string listed = kOtherEntries + line + "\r\n" + kDescription + "\r\n";
  WriteWholeFile(dat, listed);
  UninstallResult result;
  {
    FileSizeLimit limit(10);
    result = UninstallThirdPartyEntry(dat.c_str(), line.c_str());
  }
  EXPECT_EQ(result, UninstallResult::kWriteFailed);
  EXPECT_EQ(ReadWholeFile(dat), listed);
  EXPECT_EQ(ListDirectory(dir.path()), "3RDPARTY.DAT ");
}

}  // namespace
