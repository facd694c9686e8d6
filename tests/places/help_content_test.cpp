// Madame Vorna's help file as shipped: every keyword can be reached, none holds
// a word that ends the visit, and every highlighted word leads to an answer.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "ui/archive_format.h"
#include "ui/screens.h"

namespace {

std::string Upper(std::string s) {
  for (char& c : s) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return s;
}

struct Topic {
  std::vector<std::string> keywords;
  std::vector<std::string> answer;
};

// Reads the compiled file the way the lookup does: keyword lines, then answer
// lines, restored.
std::vector<Topic> ReadHelp() {
  std::vector<Topic> topics;
  FILE* f = std::fopen(VORNAS_MODULE_DIR "/VORNHELP.DAT", "rb");
  EXPECT_NE(f, nullptr);
  if (f == nullptr) return topics;
  std::string line;
  bool in_answer = true;
  while (archive_read_line(f, line)) {
    if (archive_is_mark(line)) {
      std::string keyword = line.substr(2);
      archive_restore(keyword);
      if (in_answer) topics.push_back({});
      topics.back().keywords.push_back(Upper(keyword));
      in_answer = false;
    } else {
      archive_restore(line);
      if (!topics.empty()) topics.back().answer.push_back(line);
      in_answer = true;
    }
  }
  std::fclose(f);
  return topics;
}

// Index of the topic whose keyword the lookup finds first inside `question`.
int Lookup(const std::vector<Topic>& topics, const std::string& question) {
  for (size_t t = 0; t < topics.size(); ++t) {
    for (const std::string& k : topics[t].keywords) {
      if (!k.empty() && Upper(question).find(k) != std::string::npos) return static_cast<int>(t);
    }
  }
  return -1;
}

TEST(HelpContent, EveryTopicHasKeywordsAndAnAnswer) {
  std::vector<Topic> topics = ReadHelp();
  ASSERT_GE(topics.size(), 20u);
  for (const Topic& t : topics) {
    ASSERT_FALSE(t.keywords.empty());
    EXPECT_FALSE(t.answer.empty()) << t.keywords[0];
    for (const std::string& line : t.answer) {
      // Lines must fit the 80-column screen once colour names are gone.
      std::string visible;
      bool in_colour = false;
      for (char c : line) {
        if (c == '`') in_colour = !in_colour;
        else if (!in_colour) visible += c;
      }
      EXPECT_LE(visible.size(), 79u) << line;
    }
  }
}

// The foul-language check with the game's own vocabulary: no keyword and no
// word of an answer (which a caller may well type back) ends the visit.
TEST(HelpContent, NoKeywordOrAnswerEndsTheVisit) {
  for (const Topic& t : ReadHelp()) {
    for (const std::string& k : t.keywords) EXPECT_FALSE(HoldsFoulWord(k.c_str())) << k;
    for (const std::string& line : t.answer) EXPECT_FALSE(HoldsFoulWord(line.c_str())) << line;
  }
}

TEST(HelpContent, EveryKeywordReachesItsOwnAnswer) {
  std::vector<Topic> topics = ReadHelp();
  for (size_t t = 0; t < topics.size(); ++t) {
    for (const std::string& k : topics[t].keywords) {
      EXPECT_EQ(Lookup(topics, k), static_cast<int>(t)) << k << " is answered by another topic";
    }
  }
}

// A word shown in the highlight colour tells the caller to ask about it next.
TEST(HelpContent, HighlightedWordsAreTopics) {
  const std::string mark = "`bright yellow`";
  std::vector<Topic> topics = ReadHelp();
  int highlighted = 0;
  for (const Topic& t : topics) {
    for (const std::string& line : t.answer) {
      for (size_t at = line.find(mark); at != std::string::npos; at = line.find(mark, at + 1)) {
        size_t start = at + mark.size();
        std::string word = line.substr(start, line.find('`', start) - start);
        ++highlighted;
        EXPECT_GE(Lookup(topics, word), 0) << "\"" << word << "\" in the answer to " << t.keywords[0];
      }
    }
  }
  EXPECT_GT(highlighted, 0);
}

}  // namespace
