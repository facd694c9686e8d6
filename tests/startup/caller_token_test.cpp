// The Kordrum's one-time caller token: accepted once, refused when wrong or
// when its file could have been read or planted by someone else.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "common/temp_dir.h"
#include "startup/startup.h"

namespace {

class TokenTest : public ::testing::Test {
 protected:
  bool Exists() const { return access(file_.c_str(), F_OK) == 0; }

  TempDir temp_;
  const std::string dir_ = temp_.path() + "/";
  const std::string file_ = dir_ + "KWO_TOKN.3";
  char part1_[CALLER_TOKEN_PART + 1] = {};
  char part2_[CALLER_TOKEN_PART + 1] = {};
};

}  // namespace

TEST_F(TokenTest, ValidTokenWorksOnce) {
  ASSERT_EQ(CreateCallerToken(dir_.c_str(), "3", part1_, part2_), 0);
  struct stat st;
  ASSERT_EQ(stat(file_.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(std::string(part1_).size(), CALLER_TOKEN_PART);

  EXPECT_FALSE(VerifyCallerToken(dir_.c_str(), "4", part1_, part2_));  // another node's file
  EXPECT_TRUE(Exists());
  EXPECT_TRUE(VerifyCallerToken(dir_.c_str(), "3", part1_, part2_));
  EXPECT_FALSE(Exists());
  EXPECT_FALSE(VerifyCallerToken(dir_.c_str(), "3", part1_, part2_));  // used up

  char again1[CALLER_TOKEN_PART + 1], again2[CALLER_TOKEN_PART + 1];
  ASSERT_EQ(CreateCallerToken(dir_.c_str(), "3", again1, again2), 0);
  EXPECT_NE(std::string(again1) + again2, std::string(part1_) + part2_);
}

TEST_F(TokenTest, WrongTokenIsRefusedAndUsedUp) {
  ASSERT_EQ(CreateCallerToken(dir_.c_str(), "3", part1_, part2_), 0);
  std::string wrong = part2_;
  wrong.back() = wrong.back() == '0' ? '1' : '0';
  EXPECT_FALSE(VerifyCallerToken(dir_.c_str(), "3", part1_, wrong.c_str()));
  EXPECT_FALSE(Exists());
  // The right token no longer helps: a guess costs the Kordrum its token.
  EXPECT_FALSE(VerifyCallerToken(dir_.c_str(), "3", part1_, part2_));

  // Swapped halves, and a host-form directory in place of the token.
  ASSERT_EQ(CreateCallerToken(dir_.c_str(), "3", part1_, part2_), 0);
  EXPECT_FALSE(VerifyCallerToken(dir_.c_str(), "3", part2_, part1_));
  ASSERT_EQ(CreateCallerToken(dir_.c_str(), "3", part1_, part2_), 0);
  EXPECT_FALSE(VerifyCallerToken(dir_.c_str(), "3", "/srv/yolm/", "MBBS"));
}

TEST_F(TokenTest, FileOthersCouldReadOrPlantIsRefused) {
  ASSERT_EQ(CreateCallerToken(dir_.c_str(), "3", part1_, part2_), 0);
  ASSERT_EQ(chmod(file_.c_str(), 0644), 0);
  EXPECT_FALSE(VerifyCallerToken(dir_.c_str(), "3", part1_, part2_));
  EXPECT_FALSE(Exists());

  // A link in the token's place is not followed, and is removed.
  std::string target = dir_ + "elsewhere";
  WriteWholeFile(target, std::string(part1_) + part2_);
  chmod(target.c_str(), 0600);
  ASSERT_EQ(symlink(target.c_str(), file_.c_str()), 0);
  EXPECT_FALSE(VerifyCallerToken(dir_.c_str(), "3", part1_, part2_));
  EXPECT_FALSE(Exists());
  EXPECT_EQ(access(target.c_str(), F_OK), 0);

  // An empty token file never matches empty arguments.
  WriteWholeFile(file_, "");
  chmod(file_.c_str(), 0600);
  EXPECT_FALSE(VerifyCallerToken(dir_.c_str(), "3", "", ""));
}
