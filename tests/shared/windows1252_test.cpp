// The Windows-1252 table both ways and the UTF-8 decoder that lotquery and lotsite share.
#include <gtest/gtest.h>

#include <string>

#include "windows1252.h"

namespace {

TEST(Windows1252, EveryByteGoesToUtf8AndBackUnchanged) {
  for (int byte = 1; byte < 256; ++byte) {
    std::string utf8;
    AppendUtf8(utf8, CodePointOfWindows1252(static_cast<unsigned char>(byte)));
    size_t i = 0;
    unsigned cp = 0;
    ASSERT_TRUE(NextUtf8CodePoint(utf8, i, cp)) << byte;
    EXPECT_EQ(i, utf8.size()) << byte;
    EXPECT_EQ(Windows1252ByteOf(cp), byte) << byte;
  }
}

TEST(Windows1252, TableOfTheHighControlBlock) {
  struct Case {
    unsigned char byte;
    unsigned codePoint;
  } cases[] = {
      {0x80, 0x20AC}, {0x85, 0x2026}, {0x93, 0x201C}, {0x94, 0x201D}, {0x9F, 0x0178},
      {0x81, 0x0081}, {0x8D, 0x008D}, {0x8F, 0x008F}, {0x90, 0x0090}, {0x9D, 0x009D},  // unassigned
      {0x41, 0x41},   {0xA0, 0xA0},   {0xE9, 0xE9},   {0xFF, 0xFF},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CodePointOfWindows1252(c.byte), c.codePoint) << int(c.byte);
    EXPECT_EQ(Windows1252ByteOf(c.codePoint), c.byte) << c.codePoint;
  }
  // Not in the code page: C1 controls that stand for assigned bytes, and beyond Latin-1.
  for (unsigned cp : {0x80u, 0x9Fu, 0x100u, 0x4E2Du, 0x1F600u}) EXPECT_EQ(Windows1252ByteOf(cp), -1) << cp;
}

TEST(Windows1252, Utf8DecoderTakesOnlyWellFormedSequences) {
  struct Case {
    const char* text;
    bool ok;
    unsigned codePoint;
    size_t length;
  } cases[] = {
      {"A", true, 0x41, 1},
      {"\xC3\xA9", true, 0xE9, 2},
      {"\xE2\x82\xAC", true, 0x20AC, 3},
      {"\xF0\x9F\x98\x80", true, 0x1F600, 4},
      {"\xF4\x8F\xBF\xBF", true, 0x10FFFF, 4},
      {"\xC3", false, 0, 0},              // cut short
      {"\xE2\x82", false, 0, 0},          // cut short
      {"\xC3(", false, 0, 0},             // bad continuation
      {"\x80", false, 0, 0},              // a continuation byte alone
      {"\xFF", false, 0, 0},              // no lead byte
      {"\xC1\x81", false, 0, 0},          // overlong "A"
      {"\xE0\x80\xAF", false, 0, 0},      // overlong "/"
      {"\xED\xA0\x80", false, 0, 0},      // a surrogate
      {"\xF4\x90\x80\x80", false, 0, 0},  // past U+10FFFF
  };
  for (const Case& c : cases) {
    std::string text = c.text;
    size_t i = 0;
    unsigned cp = 0;
    EXPECT_EQ(NextUtf8CodePoint(text, i, cp), c.ok) << text;
    EXPECT_EQ(i, c.length) << text;
    if (c.ok) {
      EXPECT_EQ(cp, c.codePoint) << text;
    }
  }
}

}  // namespace
