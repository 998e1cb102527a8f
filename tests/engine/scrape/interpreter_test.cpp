// The command interpreter, one table per letter: what each letter stores, where the cursor and
// the counters end up, and that nothing outside the named slots changes.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "platform.h"
#include "recording_frontend.h"
#include "scrape/scanners.h"
#include "scrape/scrape_record.h"

namespace {

// Every slot starts out holding a recognisable value, so that a write anywhere it should not
// land (a slot past 99, a negative counter, a neighbouring field) shows as a changed slot.
char kOutputSentinel[] = "#";
// Each slot gets its own value (slot 0 holds -1000, slot 7 holds -1007), so a number copied from
// one slot to another shows up as well as a stray write.
int32_t IntegerSentinel(int k) { return -1000 - k; }
// Quarters and whole numbers of this size are exact in binary, so an untouched slot can be
// compared with EXPECT_EQ and no tolerance.
double FloatSentinel(int k) { return -0.25 - k; }

// The record's five running positions, in the order the tables write them: {5, 1, 0, 0, 0} is
// cursor 5 with one input string used up and no output, integer or float slot taken yet.
struct Counters {
  int32_t cursor;
  int32_t nextInput;
  int32_t nextOutput;
  int32_t nextInteger;
  int32_t nextFloat;
};

enum class Kind { INTEGER, FLOAT, OUTPUT };

// One slot that the run is expected to write. OUTPUT slots are numbered from 0 (strings[100 + k]).
struct Slot {
  // The kind decides which of the three value fields below counts; the helpers set the other two
  // to zero or null, and Check does not read them.
  Kind kind;
  int index;
  int32_t integer;
  double decimal;
  const char* string;
};

Slot Int(int k, int32_t v) { return {Kind::INTEGER, k, v, 0.0, nullptr}; }
Slot Dec(int k, double v) { return {Kind::FLOAT, k, 0, v, nullptr}; }
Slot Out(int k, const char* s) { return {Kind::OUTPUT, k, 0, 0.0, s}; }

// One row of a table. Rows are filled by position, so a new member belongs at the end with a
// default, as unknownCommands has; put in anywhere else it would shift the values of the existing
// rows.
struct Case {
  const char* name;
  std::string text;
  std::string command;
  // Input slots not listed stay null in the record, which is how the "never set" rows are made.
  std::vector<std::pair<int, const char*>> inputs;  // input string slot, token
  Counters before;
  Counters after;
  // The complete list of slots the run may change: Check expects each slot missing here to hold
  // its sentinel still, so a row with {} claims that nothing was stored.
  std::vector<Slot> written;
  int unknownCommands = 0;
};

const Counters kFresh = {0, 0, 0, 0, 0};

// The record borrows the case's text, command and tokens without copying them, so the case must
// outlive the record. The memset comes first because it would wipe whatever had been set before
// it.
void Prepare(ScrapeRecord& r, const Case& c) {
  std::memset(&r, 0, sizeof r);
  r.text = c.text.c_str();
  r.command = c.command.c_str();
  // The slots are char* because output strings share the array. The tokens are string literals, so
  // nothing may write through these pointers.
  for (const auto& in : c.inputs) r.strings[in.first] = const_cast<char*>(in.second);
  for (int k = 0; k < SCRAPE_SLOTS; ++k) {
    r.strings[SCRAPE_OUTPUT_BASE + k] = kOutputSentinel;
    r.integers[k] = IntegerSentinel(k);
    r.floats[k] = FloatSentinel(k);
  }
  r.cursor = c.before.cursor;
  r.nextInput = c.before.nextInput;
  r.nextOutput = c.before.nextOutput;
  r.nextInteger = c.before.nextInteger;
  r.nextFloat = c.before.nextFloat;
}

// Null means that the slot must not be written. The result points into the case's own list, and
// the first entry wins if a slot is listed twice.
const Slot* Expected(const Case& c, Kind kind, int k) {
  for (const auto& s : c.written)
    if (s.kind == kind && s.index == k) return &s;
  return nullptr;
}

// Runs the case and checks the whole record: counters, every slot, the input strings, the errors.
void Check(const Case& c) {
  SCOPED_TRACE(std::string(c.name) + ": command \"" + c.command + "\"");
  ScrapeRecord r;
  Prepare(r, c);
  // The recorder keeps errors from one run to the next, so without this the count below would
  // include those of earlier rows.
  ClearRecordedCalls();
  // The result is 1 for every row, those with unknown commands included; errors are told only
  // through the recorded calls.
  EXPECT_EQ(RunScrapeCommand(r), 1);

  // This compares addresses, not characters: a run advances the cursor and must leave the text
  // pointer itself where it was. The same goes for the command pointer.
  EXPECT_EQ(r.text, c.text.c_str());
  EXPECT_EQ(r.command, c.command.c_str());
  EXPECT_EQ(r.cursor, c.after.cursor);
  EXPECT_EQ(r.nextInput, c.after.nextInput);
  EXPECT_EQ(r.nextOutput, c.after.nextOutput);
  EXPECT_EQ(r.nextInteger, c.after.nextInteger);
  EXPECT_EQ(r.nextFloat, c.after.nextFloat);

  for (int k = 0; k < SCRAPE_SLOTS; ++k) {
    // Stays null for a slot the case does not name, so the check below also catches a run that
    // fills an empty input slot. If a slot is listed twice the last entry wins, as it does in
    // Prepare.
    const char* input = nullptr;
    for (const auto& in : c.inputs)
      if (in.first == k) input = in.second;
    EXPECT_EQ(r.strings[k], input) << "input string " << k;

    const Slot* s = Expected(c, Kind::INTEGER, k);
    EXPECT_EQ(r.integers[k], s ? s->integer : IntegerSentinel(k)) << "integer slot " << k;
    s = Expected(c, Kind::FLOAT, k);
    // Exact equality, with no tolerance: 99.99 in the text must give the same double as the
    // literal 99.99 in the table.
    EXPECT_EQ(r.floats[k], s ? s->decimal : FloatSentinel(k)) << "float slot " << k;
    s = Expected(c, Kind::OUTPUT, k);
    char* out = r.strings[SCRAPE_OUTPUT_BASE + k];
    if (s) {
      // The address tells whether the slot was written. Comparing contents would not do, since a
      // captured "#" reads the same as the sentinel.
      EXPECT_NE(out, kOutputSentinel) << "output string " << k;
      if (out != kOutputSentinel) {
        EXPECT_STREQ(out, s->string) << "output string " << k;
      }
    } else {
      EXPECT_EQ(out, kOutputSentinel) << "output string " << k;
    }
  }

  std::vector<std::string> errors = RecordedErrors();
  EXPECT_EQ(static_cast<int>(errors.size()), c.unknownCommands);
  for (const auto& e : errors) EXPECT_EQ(e, "UNKNOWN COMMAND");
  EXPECT_TRUE(RecordedStatuses().empty());

  // Captured strings belong to the caller, who releases them with GlobalFree. The sentinel is a
  // static array and must not be passed to it, and the loop has to come after the comparisons that
  // still read the strings.
  for (int k = 0; k < SCRAPE_SLOTS; ++k) {
    char* out = r.strings[SCRAPE_OUTPUT_BASE + k];
    if (out && out != kOutputSentinel) GlobalFree(out);
  }
}

void CheckAll(const std::vector<Case>& cases) {
  for (const auto& c : cases) Check(c);
}

TEST(RunScrapeCommand, EmptyCommandChangesNothingAndReturnsOne) {
  CheckAll({
      {"fresh", "12 <b>", "", {{0, "<b>"}}, kFresh, kFresh, {}},
      {"counters kept", "12 <b>", "", {{0, "<b>"}}, {3, 4, 5, 6, 7}, {3, 4, 5, 6, 7}, {}},
  });
}

// S searches from the cursor for the input string that nextInput names and stops just past the
// match: "<b>" is found at 2 in "xx<b>yy", so the cursor becomes 2 + 3 = 5. The counter moves on
// by one whether or not the string was found, so a miss does not shift which string the next S
// takes.
TEST(RunScrapeCommand, UpperS) {
  CheckAll({
      {"found", "xx<b>yy", "S", {{0, "<b>"}}, kFresh, {5, 1, 0, 0, 0}, {}},
      {"not found: cursor stays, counter moves", "xx<i>yy", "S", {{0, "<b>"}}, {1, 0, 0, 0, 0},
       {1, 1, 0, 0, 0}, {}},
      {"each S takes the next input string", "b a b", "SS", {{0, "a"}, {1, "b"}}, kFresh,
       {5, 2, 0, 0, 0}, {}},
      {"after a miss the next S searches from the old position", "ab b", "SS", {{0, "zz"}, {1, "b"}},
       kFresh, {2, 2, 0, 0, 0}, {}},
      {"a miss and the I after it reads at the old position", "12 abc", "SI", {{0, "zz"}}, kFresh,
       {2, 1, 0, 1, 0}, {Int(0, 12)}},
      {"only forward from the cursor", "ab ab", "S", {{0, "ab"}}, {1, 0, 0, 0, 0}, {5, 1, 0, 0, 0}, {}},
      {"input string never set", "ab", "SS", {{0, "a"}}, kFresh, {1, 2, 0, 0, 0}, {}},
      {"input string 99", "a#b", "S", {{99, "#"}}, {0, 99, 0, 0, 0}, {2, 100, 0, 0, 0}, {}},
      // strings[100] is output string 0 ("#" here): a counter past 99 must not search for it.
      {"counter at 100 names no input string", "a#b", "S", {}, {0, 100, 0, 0, 0}, {0, 101, 0, 0, 0}, {}},
      {"negative counter names no input string", "a#b", "S", {}, {0, -1, 0, 0, 0}, {0, 0, 0, 0, 0}, {}},
      {"cursor past the end", "ab", "S", {{0, "b"}}, {9, 0, 0, 0, 0}, {9, 1, 0, 0, 0}, {}},
  });
}

// The digits after s name the input slot and nextInput is left alone. In "<b>1<b>2" the S ends at
// 3, and s0 looks for the same string from there, finds it at 4 and ends at 7.
TEST(RunScrapeCommand, LowerS) {
  CheckAll({
      {"s0 searches input 0 again, counter untouched", "<b>1<b>2", "Ss0", {{0, "<b>"}}, kFresh,
       {7, 1, 0, 0, 0}, {}},
      {"s12 uses input string 12", "xyz", "s12", {{0, "x"}, {12, "z"}}, kFresh, {3, 0, 0, 0, 0}, {}},
      {"s directly followed by I uses input 0", "<b>7", "sI", {{0, "<b>"}}, kFresh, {4, 0, 0, 1, 0},
       {Int(0, 7)}},
      {"leading zeros", "xyz", "s01", {{0, "x"}, {1, "y"}}, kFresh, {2, 0, 0, 0, 0}, {}},
      {"not found: cursor stays", "abc", "s0", {{0, "q"}}, {1, 0, 0, 0, 0}, {1, 0, 0, 0, 0}, {}},
      {"input string never set", "abc", "s5", {{0, "a"}}, kFresh, kFresh, {}},
      {"s99", "a#b", "s99", {{99, "b"}}, kFresh, {3, 0, 0, 0, 0}, {}},
      // Slots 100 and above would be output strings: not searched.
      {"s100", "a#b", "s100", {}, kFresh, kFresh, {}},
      {"s150", "a#b", "s150", {}, kFresh, kFresh, {}},
      {"s2147483648 (read as INT32_MIN)", "a#b", "s2147483648", {}, kFresh, kFresh, {}},
      // The whole digit run is the operand, however long; the letter after it still runs.
      // 4294967297 keeps its low 32 bits: slot 1.
      {"ten-digit operand wraps to slot 1", "xy5", "s4294967297I", {{0, "x"}, {1, "y"}}, kFresh,
       {3, 0, 0, 1, 0}, {Int(0, 5)}},
  });
}

TEST(RunScrapeCommand, LowerSWithLongDigitRunStillEndsAtTheLastDigit) {
  // Past ten digits the slot number is whatever the 32-bit weight arithmetic makes of it; the
  // command position moves past every digit, so the following I is a letter, not an error.
  const std::string digits = "123456789012345678901234567890";
  // Starts at the first digit; ReadInteger takes it as the position to read from.
  int32_t p = 0;
  // The engine's own reader works out the slot, so the test does not fix what thirty digits come
  // to.
  int32_t slot = ReadInteger(digits.c_str(), p);
  Case c{"30-digit operand", "7", "s" + digits + "I", {{0, "zz"}}, kFresh, {1, 0, 0, 1, 0}, {Int(0, 7)}};
  if (slot >= 0 && slot < SCRAPE_SLOTS) c.inputs.push_back({slot, "not in the text"});
  Check(c);
}

TEST(RunScrapeCommand, UpperC) {
  CheckAll({
      {"title up to the next <", "Blue vase</b>", "C<", {}, kFresh, {10, 0, 1, 0, 0}, {Out(0, "Blue vase")}},
      {"cursor on the delimiter: empty string", "<b>", "C<", {}, kFresh, {1, 0, 1, 0, 0}, {Out(0, "")}},
      {"from the cursor", "<b>Blue</b>", "C<", {}, {3, 0, 0, 0, 0}, {8, 0, 1, 0, 0}, {Out(0, "Blue")}},
      {"successive captures fill successive slots", "a,b,c", "C,C,", {}, kFresh, {4, 0, 2, 0, 0},
       {Out(0, "a"), Out(1, "b")}},
      {"the delimiter is a command byte taken literally", "abI12", "CII", {}, kFresh, {5, 0, 1, 1, 0},
       {Out(0, "ab"), Int(0, 12)}},
      {"digit as delimiter", "ab5cd", "C5", {}, kFresh, {3, 0, 1, 0, 0}, {Out(0, "ab")}},
      // C as the last letter takes the command's NUL: the rest of the text, cursor one past it.
      {"C last: rest of the text", "abc", "C", {}, kFresh, {4, 0, 1, 0, 0}, {Out(0, "abc")}},
      {"C last after a search", "<b>Blue", "SC", {{0, "<b>"}}, kFresh, {8, 1, 1, 0, 0}, {Out(0, "Blue")}},
      {"delimiter missing: rest, cursor on the NUL", "abc", "Cx", {}, {1, 0, 0, 0, 0}, {3, 0, 1, 0, 0},
       {Out(0, "bc")}},
      {"cursor past the end", "abc", "C<", {}, {9, 0, 0, 0, 0}, {9, 0, 1, 0, 0}, {Out(0, "")}},
      {"slot 99", "ab<", "C<", {}, {0, 0, 99, 0, 0}, {3, 0, 100, 0, 0}, {Out(99, "ab")}},
      // Past 99 or below 0 there is no slot: the cursor moves, nothing is stored anywhere.
      {"counter at 100", "ab<c", "C<", {}, {0, 0, 100, 0, 0}, {3, 0, 101, 0, 0}, {}},
      {"negative counter", "ab<c", "C<", {}, {0, 0, -1, 0, 0}, {3, 0, 0, 0, 0}, {}},
  });
}

TEST(RunScrapeCommand, UpperI) {
  CheckAll({
      {"reads the number", "12 bids", "I", {}, kFresh, {2, 0, 0, 1, 0}, {Int(0, 12)}},
      {"stops at the comma", "1,234", "II", {}, kFresh, {1, 0, 0, 2, 0}, {Int(0, 1), Int(1, 0)}},
      {"no digit stores 0, cursor stays", "x5", "I", {}, kFresh, {0, 0, 0, 1, 0}, {Int(0, 0)}},
      {"at the cursor", "ab2147483647", "I", {}, {2, 0, 0, 0, 0}, {12, 0, 0, 1, 0}, {Int(0, 2147483647)}},
      {"slot 99", "4", "I", {}, {0, 0, 0, 99, 0}, {1, 0, 0, 100, 0}, {Int(99, 4)}},
      // integers[100] would be the cursor field: nothing may land there.
      {"counter at 100", "4", "I", {}, {0, 0, 0, 100, 0}, {1, 0, 0, 101, 0}, {}},
      {"negative counter", "4", "I", {}, {0, 0, 0, -1, 0}, {1, 0, 0, 0, 0}, {}},
  });
}

TEST(RunScrapeCommand, LowerI) {
  CheckAll({
      {"named slot, counter untouched", "42", "i5", {}, kFresh, {2, 0, 0, 0, 0}, {Int(5, 42)}},
      {"no digits after the letter: slot 0", "42", "i", {}, kFresh, {2, 0, 0, 0, 0}, {Int(0, 42)}},
      {"letters follow the digits directly", "7", "i3i4", {}, kFresh, {1, 0, 0, 0, 0}, {Int(3, 7), Int(4, 0)}},
      {"slot 99", "42", "i99", {}, kFresh, {2, 0, 0, 0, 0}, {Int(99, 42)}},
      {"slot 100: read, not stored", "42", "i100", {}, kFresh, {2, 0, 0, 0, 0}, {}},
      {"slot 101 then I", "4 ", "i101I", {}, kFresh, {1, 0, 0, 1, 0}, {Int(0, 0)}},
      {"slot 2147483648 (read as INT32_MIN)", "42", "i2147483648", {}, kFresh, {2, 0, 0, 0, 0}, {}},
  });
}

// Unlike I, F reads through thousands commas: "1,234.50" gives 1234.5 and moves the cursor 8
// bytes. It does not skip leading blanks, so in "1.5 2" the second F stands on the blank at 3,
// stores 0 and stays there.
TEST(RunScrapeCommand, UpperF) {
  CheckAll({
      {"price with separators", "1,234.50 USD", "F", {}, kFresh, {8, 0, 0, 0, 1}, {Dec(0, 1234.5)}},
      {"no number: 0, cursor stays", "$5", "F", {}, kFresh, {0, 0, 0, 0, 1}, {Dec(0, 0.0)}},
      {"successive slots", "1.5 2", "FF", {}, kFresh, {3, 0, 0, 0, 2}, {Dec(0, 1.5), Dec(1, 0.0)}},
      {"slot 99", "3", "F", {}, {0, 0, 0, 0, 99}, {1, 0, 0, 0, 100}, {Dec(99, 3.0)}},
      // floats[100] would overlay integers 0 and 1.
      {"counter at 100", "3", "F", {}, {0, 0, 0, 0, 100}, {1, 0, 0, 0, 101}, {}},
      {"negative counter", "3", "F", {}, {0, 0, 0, 0, -1}, {1, 0, 0, 0, 0}, {}},
  });
}

// The operand works as it does for i, and wraps the same way: 4294967296 is 2^32, whose low 32
// bits are 0. A leading minus sign belongs to the number, so "-3.5" takes all 4 bytes.
TEST(RunScrapeCommand, LowerF) {
  CheckAll({
      {"named slot, counter untouched", "99.99", "f7", {}, kFresh, {5, 0, 0, 0, 0}, {Dec(7, 99.99)}},
      {"no digits after the letter: slot 0", "-3.5", "f", {}, kFresh, {4, 0, 0, 0, 0}, {Dec(0, -3.5)}},
      {"slot 99", "2", "f99", {}, kFresh, {1, 0, 0, 0, 0}, {Dec(99, 2.0)}},
      {"slot 100: read, not stored", "2", "f100", {}, kFresh, {1, 0, 0, 0, 0}, {}},
      {"slot 4294967296 keeps its low 32 bits: slot 0", "2", "f4294967296", {}, kFresh, {1, 0, 0, 0, 0},
       {Dec(0, 2.0)}},
  });
}

// The expected 32-bit result of an overflowing product. The tables multiply in 64 bits, where
// these values fit, and only then cut to the low 32 bits: 2000000000 * 1440 = 2880000000000
// becomes -1923055616.
int32_t Wrap(int64_t v) { return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v))); }

// D turns a time left into minutes: "2 days, 5 hours" is 2 * 1440 + 5 * 60 = 3180, and "3 hours,
// 20 mins" is 3 * 60 + 20 = 200. "45 mins" has 7 bytes, yet the cursor ends at 12, so the commands
// that follow must cope with a position beyond the text.
TEST(RunScrapeCommand, UpperD) {
  CheckAll({
      {"days and hours", "2 days, 5 hours", "D", {}, kFresh, {17, 0, 0, 1, 0}, {Int(0, 3180)}},
      {"hours and minutes", "3 hours, 20 mins", "D", {}, kFresh, {20, 0, 0, 1, 0}, {Int(0, 200)}},
      // The fixed skips may leave the cursor past the end; the I after it reads nothing.
      {"minutes only, then I", "45 mins", "DI", {}, kFresh, {12, 0, 0, 2, 0}, {Int(0, 45), Int(1, 0)}},
      {"no digits", "soon", "D", {}, kFresh, {2, 0, 0, 1, 0}, {Int(0, 0)}},
      {"days product wraps", "2000000000 days", "D", {}, kFresh, {18, 0, 0, 1, 0},
       {Int(0, Wrap(2000000000LL * 1440))}},
      {"hours product wraps", "2000000000 hours", "D", {}, kFresh, {19, 0, 0, 1, 0},
       {Int(0, Wrap(2000000000LL * 60))}},
      {"second hours product and the sum wrap", "1000000 days, 2000000000 hours", "D", {}, kFresh,
       {32, 0, 0, 1, 0}, {Int(0, Wrap(1000000LL * 1440 + 2000000000LL * 60))}},
      {"counter at 100", "45 mins", "D", {}, {0, 0, 0, 100, 0}, {12, 0, 0, 101, 0}, {}},
  });
}

// Z reads month, day and year and stores year * 10000 + month * 100 + day, with the year as
// written: 05/20/99 gives 990000 + 500 + 20 = 990520. One byte is stepped over after each of the
// three numbers, the last included, so those 8 bytes leave the cursor at 9, and a text without
// digits still moves it by 3.
TEST(RunScrapeCommand, UpperZ) {
  CheckAll({
      {"month/day/year and a blank", "05/20/99 10:00", "Z", {}, kFresh, {9, 0, 0, 1, 0}, {Int(0, 990520)}},
      {"four-digit year", "05/20/1999 10:00", "Z", {}, kFresh, {11, 0, 0, 1, 0}, {Int(0, 19990520)}},
      {"separators are not examined", "12x31y2000z", "Z", {}, kFresh, {11, 0, 0, 1, 0}, {Int(0, 20001231)}},
      {"no digits: 0, three bytes on", "abcdef", "Z", {}, kFresh, {3, 0, 0, 1, 0}, {Int(0, 0)}},
      {"at the end of the text", "", "Z", {}, kFresh, {3, 0, 0, 1, 0}, {Int(0, 0)}},
      {"year product wraps", "1/1/999999", "Z", {}, kFresh, {11, 0, 0, 1, 0},
       {Int(0, Wrap(999999LL * 10000 + 100 + 1))}},
      {"every product and the sum wrap", "2147483647/2147483647/2147483647", "Z", {}, kFresh,
       {33, 0, 0, 1, 0}, {Int(0, Wrap(2147483647LL * 10000 + 2147483647LL * 100 + 2147483647LL))}},
      {"counter at 100", "05/20/99 ", "Z", {}, {0, 0, 0, 100, 0}, {9, 0, 0, 101, 0}, {}},
      // Far past the end the three steps stop at the largest position instead of wrapping.
      {"cursor near INT32_MAX", "05/20/99 ", "Z", {}, {INT32_MAX - 1, 0, 0, 0, 0},
       {INT32_MAX, 0, 0, 1, 0}, {Int(0, 0)}},
  });
}

// An unknown byte costs one error and the run goes on with the next byte, leaving cursor and
// counters alone. S takes no operand, so the 0 in "S0" is read as a command of its own. In "?S?S?"
// both searches still run and end at 7.
TEST(RunScrapeCommand, UnknownBytesRaiseOneErrorEach) {
  CheckAll({
      {"SX: the S is done, one error for the X", "a<b>", "SX", {{0, "<b>"}}, kFresh, {4, 1, 0, 0, 0}, {}, 1},
      {"S0: one error for the digit", "a<b>", "S0", {{0, "<b>"}}, kFresh, {4, 1, 0, 0, 0}, {}, 1},
      {"one per byte", "12", "XY?I", {}, kFresh, {2, 0, 0, 1, 0}, {Int(0, 12)}, 3},
      {"lower-case letters outside the table", "12", "xdz", {}, kFresh, kFresh, {}, 3},
      {"blank and high byte", "12", " \xff", {}, kFresh, kFresh, {}, 2},
      {"letters between errors still run", "<b>1<b>2", "?S?S?", {{0, "<b>"}, {1, "<b>"}}, kFresh,
       {7, 2, 0, 0, 0}, {}, 3},
  });
}

// Running the same command again on an uncleared record carries on down the text, which is how a
// repeated list can be read with one short command.
TEST(RunScrapeCommand, ContinuesFromTheLastRunWithoutClear) {
  std::string text = "a1 b2 a3";
  ScrapeRecord r;
  // The zeroed record already has its cursor and counters at 0, so the first run needs no
  // ClearScrapeRecord.
  std::memset(&r, 0, sizeof r);
  char a[] = "a", b[] = "b";
  r.text = text.c_str();
  r.command = "SI";
  r.strings[0] = a;
  r.strings[1] = b;

  RunScrapeCommand(r);
  EXPECT_EQ(r.integers[0], 1);
  EXPECT_EQ(r.cursor, 2);

  // Second run: S takes input string 1 from cursor 2, I fills integer slot 1.
  RunScrapeCommand(r);
  // The second run finds "b" at 3 and reads the 2 at 4, which leaves the cursor at 5. Slot 0 keeps
  // the first run's value because nextInteger had moved on to 1.
  EXPECT_EQ(r.integers[0], 1);
  EXPECT_EQ(r.integers[1], 2);
  EXPECT_EQ(r.cursor, 5);
  EXPECT_EQ(r.nextInput, 2);
  EXPECT_EQ(r.nextInteger, 2);

  // After ClearScrapeRecord the walk starts over: input string 0 from the start, into slot 0.
  r.integers[0] = 77;
  // Slot 0 was set to 77 just before, so the 1 found there afterwards must come from the new run
  // and not from the first.
  ClearScrapeRecord(r);
  RunScrapeCommand(r);
  EXPECT_EQ(r.integers[0], 1);
  // Left over from the second run: clearing does not empty the slots, so a caller must not take an
  // old value for a new one.
  EXPECT_EQ(r.integers[1], 2);
  EXPECT_EQ(r.cursor, 2);
}

// Every field gets a non-zero value first, and the five positions get different ones, so a field
// that is wrongly kept or wrongly cleared shows up by its value.
TEST(ClearScrapeRecord, ZeroesCursorAndCountersOnly) {
  ScrapeRecord r;
  std::memset(&r, 0, sizeof r);
  char token[] = "x";
  const char* text = "text";
  const char* command = "SI";
  r.text = text;
  r.command = command;
  r.strings[0] = token;
  r.strings[SCRAPE_OUTPUT_BASE] = token;
  r.integers[0] = 5;
  r.floats[0] = 2.5;
  r.cursor = 3;
  r.nextInput = 4;
  r.nextOutput = 5;
  r.nextInteger = 6;
  r.nextFloat = 7;

  ClearScrapeRecord(r);
  EXPECT_EQ(r.cursor, 0);
  EXPECT_EQ(r.nextInput, 0);
  EXPECT_EQ(r.nextOutput, 0);
  EXPECT_EQ(r.nextInteger, 0);
  EXPECT_EQ(r.nextFloat, 0);
  EXPECT_EQ(r.text, text);
  EXPECT_EQ(r.command, command);
  EXPECT_EQ(r.strings[0], token);
  // The output pointer survives the clear, so a string captured earlier can still be reached, and
  // released, through the record. A run after the clear starts again at output slot 0, so a caller
  // has to deal with the old string before that.
  EXPECT_EQ(r.strings[SCRAPE_OUTPUT_BASE], token);
  EXPECT_EQ(r.integers[0], 5);
  EXPECT_EQ(r.floats[0], 2.5);
}

}  // namespace
