// The GUI driver's script words: quotes, escapes, variables, comments and malformed lines.
#include <gtest/gtest.h>

#include <cstdlib>

#include "script.h"

namespace {

TEST(GuiScript, Words) {
  setenv("GUIDRIVE_TEST_VALUE", "a b", 1);
  const struct {
    const char* line;
    std::vector<std::string> words;
  } cases[] = {
      {"", {}},
      {"   # a comment", {}},
      {"click text:Search", {"click", "text:Search"}},
      {"enter  id:1013\t200 ", {"enter", "id:1013", "200"}},
      {"expect status \"End of search\"", {"expect", "status", "End of search"}},
      {"window \"title:Gavelry(TM) v1.0\"", {"window", "title:Gavelry(TM) v1.0"}},
      {"echo \"\\\"q\\\" \\\\ \\t\\r\\n\\x41\"", {"echo", "\"q\" \\ \t\r\nA"}},
      {"echo \"\"", {"echo", ""}},
      {"echo x${GUIDRIVE_TEST_VALUE}y \"${GUIDRIVE_TEST_VALUE}\"", {"echo", "xa by", "a b"}},
      {"echo a#b", {"echo", "a#b"}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> words;
    std::string problem;
    EXPECT_TRUE(SplitCommandLine(c.line, words, problem)) << c.line << ": " << problem;
    EXPECT_EQ(words, c.words) << c.line;
  }
}

TEST(GuiScript, MalformedLines) {
  unsetenv("GUIDRIVE_TEST_UNSET");
  for (const char* line : {"echo \"open", "echo ${GUIDRIVE_TEST_UNSET}", "echo ${NAME", "echo \"\\x4\""}) {
    std::vector<std::string> words;
    std::string problem;
    EXPECT_FALSE(SplitCommandLine(line, words, problem)) << line;
    EXPECT_FALSE(problem.empty()) << line;
  }
}

TEST(GuiScript, EscapeForMessages) {
  EXPECT_EQ(Escape("a\r\nb\"c\\\x01"), "a\\r\\nb\\\"c\\\\\\x01");
}

}  // namespace
