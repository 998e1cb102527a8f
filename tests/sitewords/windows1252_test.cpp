// The Windows-1252 table both ways, the UTF-8 decoder and whole texts either way, as every program reads them.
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

// Whole texts to the site's bytes: every character the code page lacks, and every byte that is
// not UTF-8, becomes "?" and the rest goes on; the first of them is the one named.
TEST(Windows1252, WholeTextsToTheSiteNameTheFirstRefusal) {
  struct Case {
    const char* text;
    const char* bytes;
    bool whole;
    const char* refused;
  } cases[] = {
      {"caf\xC3\xA9 \xE2\x82\xAC", "caf\xE9 \x80", true, ""},
      {"\xE4\xB8\xAD!", "?!", false, "\"\xE4\xB8\xAD\" (U+4E2D)"},
      {"a\xFF\xE4\xB8\xAD", "a??", false, "not UTF-8"},          // the bad byte came first
      {"\xE4\xB8\xAD\xFF", "??", false, "\"\xE4\xB8\xAD\" (U+4E2D)"},  // the lacking one came first
      {"\xF0\x9F\x98\x80x", "?x", false, "\"\xF0\x9F\x98\x80\" (U+1F600)"},
  };
  for (const Case& c : cases) {
    std::string out, refused;
    EXPECT_EQ(Windows1252FromUtf8(c.text, out, refused), c.whole) << c.text;
    EXPECT_EQ(out, c.bytes) << c.text;
    EXPECT_EQ(refused, c.refused) << c.text;
    EXPECT_EQ(Windows1252FromUtf8(c.text), c.bytes) << c.text;
    if (c.whole) {
      EXPECT_EQ(Utf8FromWindows1252(out.c_str()), c.text);
    }
  }
}

}  // namespace
