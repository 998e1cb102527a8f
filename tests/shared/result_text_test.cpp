// The result cells as the lists write them: price, time left, end date.
#include <gtest/gtest.h>

#include "result_text.h"

namespace {

TEST(ResultText, Price) {
  const struct { float price; const char* text; } cases[] = {{7.0f, "$7.00"}, {0.5f, "$0.50"}, {1234.5f, "$1234.50"}};
  for (const auto& c : cases) {
    char out[32];
    FormatPrice(out, sizeof out, c.price);
    EXPECT_STREQ(out, c.text);
  }
}

TEST(ResultText, TimeLeft) {
  const struct { int minutes; const char* text; } cases[] = {
      {1441, "1 d 0 h 1 min"}, {1440, "1 d 0 h 0 min"}, {61, "1 h 1 min"}, {60, "1 h 0 min"},
      {59, "59 min"},          {0, "Ended"},           {-5, "Ended"},     {-1500, "Ended"},
  };
  for (const auto& c : cases) {
    char out[48];
    FormatTimeLeft(out, sizeof out, c.minutes);
    EXPECT_STREQ(out, c.text) << c.minutes;
  }
}

TEST(ResultText, EndDateMonthFirst) {
  const struct { int date; const char* text; } cases[] = {{19990520, "5/20/1999"}, {990520, "5/20/99"}, {20011220, "12/20/2001"}};
  for (const auto& c : cases) {
    char out[48];
    FormatEndDate(out, sizeof out, c.date);
    EXPECT_STREQ(out, c.text);
  }
}

}  // namespace
