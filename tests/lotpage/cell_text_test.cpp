// The result list's cell texts per column, and copies that stay within the offered buffer.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "cell_text.h"

namespace {

TEST(CellText, Columns) {
  char title[] = "Blue vase";
  ItemResult r = {title, 0.5f, 12, 1200069595, 1441, 19990520, 258};
  const char* expected[] = {"Blue vase", "$0.50", "258", "12", "1 d 0 h 1 min", "5/20/1999", "1200069595"};
  for (int column = 0; column < 7; ++column) {
    char out[64];
    ASSERT_TRUE(ResultCellText(r, column, out, sizeof out));
    EXPECT_STREQ(out, expected[column]) << column;
  }
  char out[8] = "x";
  EXPECT_FALSE(ResultCellText(r, 7, out, sizeof out));
  EXPECT_FALSE(ResultCellText(r, -1, out, sizeof out));
}

TEST(CellText, StaysWithinTheBuffer) {
  std::string longTitle(600, 't');
  ItemResult r = {&longTitle[0], 1234567.0f, 1, 1, 60, 990520, 1};
  char out[16];
  std::memset(out, '#', sizeof out);
  ASSERT_TRUE(ResultCellText(r, 0, out, 10));
  EXPECT_EQ(std::string(out), std::string(9, 't'));
  EXPECT_EQ(out[10], '#');
  ASSERT_TRUE(ResultCellText(r, 1, out, 6));
  EXPECT_STREQ(out, "$1234");
  ItemResult none = {nullptr, 1.0f, 1, 1, 1, 1, 1};
  ASSERT_TRUE(ResultCellText(none, 0, out, sizeof out));
  EXPECT_STREQ(out, "");
}

}  // namespace
