// The six scanners against tables of texts: values, cursor movement, and the ends of the text.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "platform.h"
#include "scrape/scanners.h"

namespace {

struct FindCase {
  const char* token;
  std::string text;  // may hold NUL bytes (FindTokenInBuffer)
  int32_t start;
  int32_t end;       // FindTokenInBuffer's end; -1: the text's length
  int found;
  int32_t cursorAfter;
};

TEST(FindToken, Table) {
  const FindCase cases[] = {
      {"aab", "aaab", 0, -1, 1, 4},             // overlapping partial match
      {"<b>$", "<b><b>$5", 0, -1, 1, 7},        // cursor on the 5
      {"", "abc", 0, -1, 0, 0},                 // empty token never found
      {"a", "abc", 3, -1, 0, 3},                // cursor on the NUL
      {"a", "abc", 10, -1, 0, 10},              // cursor past the end stays
      {"c", "abc", 1, -1, 1, 3},
      {"B", "abc", 0, -1, 0, 0},                // case-sensitive
      {"abcd", "abc", 0, -1, 0, 0},             // longer than the text
      {"bc", "abcbc", 2, -1, 1, 5},             // from the cursor on
  };
  for (const auto& c : cases) {
    int32_t cursor = c.start;
    EXPECT_EQ(FindToken(c.token, c.text.c_str(), cursor), c.found) << c.token << " in " << c.text;
    EXPECT_EQ(cursor, c.cursorAfter) << c.token << " in " << c.text;
  }
}

TEST(FindTokenInBuffer, Table) {
  const FindCase cases[] = {
      {"ab", std::string("xxab", 4), 0, 4, 1, 4},
      {"ab", std::string("xxab", 4), 0, 3, 0, 0},          // last byte at the end position
      {"ab", std::string("\0\0ab", 4), 0, 4, 1, 4},       // after NUL bytes
      {"a\0", std::string("a\0", 2), 0, 2, 1, 1},          // a token ends at its own NUL
      {"ab", std::string("ab\0ab", 5), 1, 5, 1, 5},
      {"ab", std::string("ab", 2), 0, 0, 0, 0},
      {"", std::string("ab", 2), 0, 2, 0, 0},
  };
  for (const auto& c : cases) {
    int32_t cursor = c.start;
    EXPECT_EQ(FindTokenInBuffer(c.token, c.text.data(), cursor, c.end), c.found) << c.token;
    EXPECT_EQ(cursor, c.cursorAfter) << c.token;
  }
}

struct IntegerCase {
  const char* text;
  int32_t start;
  int32_t value;
  int32_t cursorAfter;
};

TEST(ReadInteger, Table) {
  const IntegerCase cases[] = {
      {"12", 0, 12, 2},
      {"1,234", 0, 1, 1},
      {"007", 0, 7, 3},
      {"2147483647", 0, 2147483647, 10},
      {"x5", 0, 0, 0},
      {"", 0, 0, 0},
      {"-5", 0, 0, 0},          // no sign
      {" 5", 0, 0, 0},          // no blanks skipped
      {"ab12cd", 2, 12, 4},
      {"12", 5, 0, 5},          // past the end: no digit, cursor stays
      {"0", 0, 0, 1},
      {"1234567890", 0, 1234567890, 10},
      {"\xb2" "3", 0, 0, 0},    // bytes above 127 are never digits
  };
  for (const auto& c : cases) {
    int32_t cursor = c.start;
    EXPECT_EQ(ReadInteger(c.text, cursor), c.value) << c.text;
    EXPECT_EQ(cursor, c.cursorAfter) << c.text;
  }
}

// Past ten digits the 32-bit weight wraps; the result is defined (no overflow) and the cursor
// still passes the whole run.
TEST(ReadInteger, LongRunsAreDefined) {
  std::string digits(400, '9');
  int32_t cursor = 0;
  (void)ReadInteger(digits.c_str(), cursor);
  EXPECT_EQ(cursor, 400);
  cursor = 0;
  // 4294967296 exceeds 32 bits: the low 32 bits of the value are kept.
  EXPECT_EQ(ReadInteger("4294967296", cursor), 0);
  cursor = 0;
  EXPECT_EQ(ReadInteger("2147483648", cursor), INT32_MIN);
}

struct DecimalCase {
  const char* text;
  int32_t start;
  double value;
  int32_t cursorAfter;
};

TEST(ReadDecimal, Table) {
  const DecimalCase cases[] = {
      {"1,234.50", 0, 1234.5, 8},
      {"12.", 0, 12.0, 3},
      {"0.1", 0, 0.1, 3},
      {"99.99", 0, 99.99, 5},
      {"-3", 0, -3.0, 2},
      {"-3.5", 0, -3.5, 4},
      {".5", 0, 0.5, 2},
      {"xx.5", 2, 0.5, 4},       // wherever it stands in the text
      {"1.2.3", 0, 123.0, 5},
      {"$5", 0, 0.0, 0},
      {"100.01", 0, 100.01, 6},
      {"1,234", 0, 1234.0, 5},
      {"12,345,678.99", 0, 12345678.99, 13},
      {"0.000000", 0, 0.0, 8},
      {"5 ", 0, 5.0, 1},
      {"7", 3, 0.0, 3},
  };
  for (const auto& c : cases) {
    int32_t cursor = c.start;
    EXPECT_EQ(ReadDecimal(c.text, cursor), c.value) << c.text;
    EXPECT_EQ(cursor, c.cursorAfter) << c.text;
  }
}

TEST(ReadDecimal, RunWithoutDigitGivesZeroSignedByMinus) {
  int32_t cursor = 0;
  double v = ReadDecimal(",.", cursor);
  EXPECT_EQ(v, 0.0);
  EXPECT_FALSE(std::signbit(v));
  EXPECT_EQ(cursor, 2);
  cursor = 0;
  v = ReadDecimal("-", cursor);
  EXPECT_EQ(v, 0.0);
  EXPECT_TRUE(std::signbit(v));
  EXPECT_EQ(cursor, 1);
}

// The last point far behind the digits: E is then below -323 and 10^E underflows to 0.
TEST(ReadDecimal, LongRunOfPointsWithoutDigitsIsStillZero) {
  std::string dots(400, '.');
  int32_t cursor = 0;
  double v = ReadDecimal(dots.c_str(), cursor);
  EXPECT_EQ(v, 0.0);
  EXPECT_EQ(cursor, 400);
  std::string zeros = "0" + dots;
  cursor = 0;
  EXPECT_EQ(ReadDecimal(zeros.c_str(), cursor), 0.0);
  std::string negative = "-" + dots;
  cursor = 0;
  v = ReadDecimal(negative.c_str(), cursor);
  EXPECT_EQ(v, 0.0);
  EXPECT_TRUE(std::signbit(v));
}

TEST(ReadDecimal, LongRunsAreDefined) {
  std::string digits(300, '7');
  digits += ".5";
  int32_t cursor = 0;
  (void)ReadDecimal(digits.c_str(), cursor);
  EXPECT_EQ(cursor, 302);
}

struct DurationCase {
  const char* text;
  int32_t value;
  int32_t cursorAfter;
};

TEST(ReadDuration, Table) {
  const DurationCase cases[] = {
      {"2 days, 5 hours", 3180, 17},
      {"3 hours, 20 mins", 200, 20},
      {"45 mins", 45, 12},          // the second step still moves on, past the end
      {"5 7 mins", 7, 12},          // first number without unit dropped
      {"no digits", 0, 2},
      {"1 days, 2 days", 1440, 10}, // second pair with "d" adds nothing
      {"3 days, 0 hours +", 4320, 17},
      {"", 0, 2},
  };
  for (const auto& c : cases) {
    int32_t cursor = 0;
    EXPECT_EQ(ReadDuration(c.text, cursor), c.value) << c.text;
    EXPECT_EQ(cursor, c.cursorAfter) << c.text;
  }
}

TEST(ReadDuration, ProductsWrapInThirtyTwoBits) {
  int32_t cursor = 0;
  // 2000000000 * 1440 wraps; the result is whatever 32-bit two's complement gives.
  int32_t expected = static_cast<int32_t>(static_cast<uint32_t>(2000000000) * 1440u);
  EXPECT_EQ(ReadDuration("2000000000 days", cursor), expected);
}

// A cursor far past the end stays past it: the fixed skips stop at INT32_MAX instead of wrapping
// to a negative position.
TEST(ReadDuration, SkipsNeverWrapTheCursor) {
  for (int32_t start : {INT32_MAX - 20, INT32_MAX - 1, INT32_MAX}) {
    int32_t cursor = start;
    EXPECT_EQ(ReadDuration("2 days, 5 hours", cursor), 0) << start;
    // Two one-byte steps (no unit letter stands there), each stopping at INT32_MAX.
    int32_t expected = start > INT32_MAX - 2 ? INT32_MAX : start + 2;
    EXPECT_EQ(cursor, expected) << start;
  }
}

struct CaptureCase {
  std::string text;
  int32_t start;
  char delimiter;
  const char* captured;
  int32_t cursorAfter;
};

TEST(CaptureUntil, Table) {
  const CaptureCase cases[] = {
      {"Blue vase</b>", 0, '<', "Blue vase", 10},
      {"<b>", 0, '<', "", 1},                   // cursor on the delimiter
      {"abc", 0, '\0', "abc", 4},               // NUL delimiter: one past the NUL
      {"abc", 1, 'x', "bc", 3},                 // no delimiter: rest, cursor on the NUL
      {"abc", 7, 'x', "", 7},                   // past the end: empty, cursor stays
      {"abc", 3, '\0', "", 4},
  };
  for (const auto& c : cases) {
    int32_t cursor = c.start;
    char* s = CaptureUntil(c.text.c_str(), cursor, c.delimiter);
    ASSERT_NE(s, nullptr);
    EXPECT_STREQ(s, c.captured) << c.text;
    EXPECT_EQ(cursor, c.cursorAfter) << c.text;
    GlobalFree(s);
  }
}

}  // namespace
