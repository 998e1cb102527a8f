// The interpreter's step watcher: each step as it was taken (letter, what it stored, slot, where
// the cursor stood and the byte there), and a watched run that walks exactly as an unwatched one.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform.h"
#include "recording_frontend.h"
#include "scrape/item_page.h"
#include "scrape/scrape_record.h"

namespace {

struct SeenStep {
  char letter;
  int32_t slot;
  int32_t cursorBefore;
  char byteBefore;
  int32_t cursorAfter;
  bool operator==(const SeenStep& o) const {
    return letter == o.letter && slot == o.slot && cursorBefore == o.cursorBefore && byteBefore == o.byteBefore &&
           cursorAfter == o.cursorAfter;
  }
};

std::ostream& operator<<(std::ostream& out, const SeenStep& s) {
  return out << "{'" << s.letter << "' slot " << s.slot << " at " << s.cursorBefore << " byte "
             << static_cast<int>(s.byteBefore) << " to " << s.cursorAfter << "}";
}

void Record(const ScrapeRecord& record, const ScrapeStep& step, void* context) {
  static_cast<std::vector<SeenStep>*>(context)->push_back(
      {step.letter, step.slot, step.cursorBefore, step.byteBefore, record.cursor});
}

void FreeOutputs(ScrapeRecord& r) {
  for (int k = SCRAPE_OUTPUT_BASE; k < 2 * SCRAPE_SLOTS; ++k) {
    if (r.strings[k]) GlobalFree(r.strings[k]);
    r.strings[k] = nullptr;
  }
}

char tokenBold[] = "<b>";
char tokenEnd[] = "end";

struct StepCase {
  const char* name;
  const char* text;
  const char* command;
  std::vector<SeenStep> steps;
};

TEST(ScrapeStepHook, EachStepAsTaken) {
  const StepCase cases[] = {
      {"search found, then a number", "xx<b>42 end", "SI",
       {{'S', 0, 0, 'x', 5}, {'I', 0, 5, '4', 7}}},
      // A search that fails leaves the cursor; the counter still moves on, and input 1 is "end".
      {"named slots and a miss", "<b>7", "s1s0i12Sf3", {{'s', 1, 0, '<', 0}, {'s', 0, 0, '<', 3},
       {'i', 12, 3, '7', 4}, {'S', 0, 4, '\0', 4}, {'f', 3, 4, '\0', 4}}},
      {"capture counts output strings from 0", "<b>Vase<", "SC<C<", {{'S', 0, 0, '<', 3},
       {'C', 0, 3, 'V', 8}, {'C', 1, 8, '\0', 8}}},
      {"readers take the integer counter in turn", "12 05/20/99 ", "IZ", {{'I', 0, 0, '1', 2},
       {'Z', 1, 2, ' ', 9}}},
      // A cursor moved past the text's end stands on no byte.
      {"duration, then a decimal past the end", "1 days, 2 hours", "DF", {{'D', 0, 0, '1', 17},
       {'F', 0, 17, '\0', 17}}},
      // A byte outside the table is a step of its own, with no slot, and still shows its box.
      {"unknown byte", "9", "XI", {{'X', -1, 0, '9', 0}, {'I', 0, 0, '9', 1}}},
      {"slot number past 99", "5", "i250", {{'i', 250, 0, '5', 1}}},
  };
  for (const StepCase& c : cases) {
    SCOPED_TRACE(c.name);
    ScrapeRecord r;
    std::memset(&r, 0, sizeof r);
    r.text = c.text;
    r.command = c.command;
    r.strings[0] = tokenBold;
    r.strings[1] = tokenEnd;
    std::vector<SeenStep> seen;
    ClearRecordedCalls();
    EXPECT_EQ(RunScrapeCommandWatched(r, Record, &seen), 1);
    EXPECT_EQ(seen, c.steps);
    EXPECT_EQ(RecordedErrors().size(), std::strchr(c.command, 'X') ? 1u : 0u);
    FreeOutputs(r);
  }
}

void RecordKind(const ScrapeRecord&, const ScrapeStep& step, void* context) {
  static_cast<std::vector<ScrapeStepKind>*>(context)->push_back(step.kind);
}

// Each step tells what it did, so a watcher needs no command letters: a search found or missed
// (an empty marker and one outside the slots are missed), and what kind of value was stored.
TEST(ScrapeStepHook, EachStepTellsWhatItStored) {
  struct KindCase {
    const char* text;
    const char* command;
    std::vector<ScrapeStepKind> kinds;
  } cases[] = {
      {"<b>7", "SS", {STEP_SEARCH_FOUND, STEP_SEARCH_MISSED}},
      {"<b><b>7", "s1s0s2s150", {STEP_SEARCH_FOUND, STEP_SEARCH_FOUND, STEP_SEARCH_MISSED, STEP_SEARCH_MISSED}},
      {"x<y", "C<", {STEP_TEXT}},
      {"1.5 2", "Ff0", {STEP_DECIMAL, STEP_DECIMAL}},
      {"3 4", "Ii7", {STEP_WHOLE_NUMBER, STEP_WHOLE_NUMBER}},
      {"1 days, 2 hours 05/20/99", "DZ", {STEP_DURATION, STEP_DATE}},
      {"9", "X", {STEP_UNKNOWN}},
  };
  for (const KindCase& c : cases) {
    SCOPED_TRACE(c.command);
    ScrapeRecord r;
    std::memset(&r, 0, sizeof r);
    r.text = c.text;
    r.command = c.command;
    r.strings[0] = tokenBold;
    r.strings[1] = tokenBold;
    std::vector<ScrapeStepKind> kinds;
    ClearRecordedCalls();
    RunScrapeCommandWatched(r, RecordKind, &kinds);
    EXPECT_EQ(kinds, c.kinds);
    FreeOutputs(r);
  }
}

// The watcher only looks: the item page command leaves the same slots, cursor and counters as a
// run without one, over a full page and over one cut short.
TEST(ScrapeStepHook, WatchedRunWalksAsThePlainRun) {
  const std::string page =
      "<b>Blue vase</b> <b>$1,234.50</b> # of bids <b>12</b> Time left <b>2 days, 5 hours</b> Ends "
      "<font size=2>05/20/99 10:00 Seller x Feedback >(57)";
  for (size_t cut : {page.size(), page.size() / 2, size_t{0}}) {
    std::string text = page.substr(0, cut);
    SCOPED_TRACE(text);
    ScrapeRecord plain{}, watched{};
    LoadItemPageCommand(plain, text.c_str());
    LoadItemPageCommand(watched, text.c_str());
    EXPECT_EQ(RunScrapeCommand(plain), 1);
    std::vector<SeenStep> seen;
    EXPECT_EQ(RunScrapeCommandWatched(watched, Record, &seen), 1);
    EXPECT_EQ(seen.size(), 17u);  // the command's steps, its letters with their operands
    EXPECT_EQ(watched.cursor, plain.cursor);
    EXPECT_EQ(watched.nextInput, plain.nextInput);
    EXPECT_EQ(watched.nextOutput, plain.nextOutput);
    EXPECT_EQ(watched.nextInteger, plain.nextInteger);
    EXPECT_EQ(watched.nextFloat, plain.nextFloat);
    EXPECT_EQ(std::memcmp(watched.integers, plain.integers, sizeof plain.integers), 0);
    EXPECT_EQ(std::memcmp(watched.floats, plain.floats, sizeof plain.floats), 0);
    EXPECT_STREQ(watched.strings[ITEM_TITLE_SLOT], plain.strings[ITEM_TITLE_SLOT]);
    FreeOutputs(plain);
    FreeOutputs(watched);
  }
}

}  // namespace
