// The item page command over a kept item page, and the item filter's bounds.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "platform.h"
#include "recording_frontend.h"
#include "scrape/item_page.h"
#include "scrape/scrape_record.h"
#include "search/settings.h"

namespace {

// Binary mode keeps the page's bytes as stored, so cursor positions don't depend on the platform's
// line ends. A file that doesn't open marks the test failed but doesn't stop it: gtest's ASSERT
// macros can't be used in a function that returns a value.
std::string ReadFixture(const char* name) {
  std::ifstream in(std::string(GAVELRY_TEST_DATA) + "/" + name, std::ios::binary);
  EXPECT_TRUE(in.good()) << name;
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// A copy of the record's outputs, so that the next walk can reuse the record. A missing title
// becomes "(none)", which a comparison can tell apart from an empty one.
struct ItemValues {
  std::string title;
  double price;
  int32_t bids;
  int32_t minutes;
  int32_t endDate;
  int32_t feedback;
};

// Walks the page as the item loop does: ClearScrapeRecord, then the command, on the process record.
ItemValues Walk(const std::string& page) {
  // The record keeps the pointer it is given, so the page must outlive the run.
  LoadItemPageCommand(scrapeRecord, page.c_str());
  ClearScrapeRecord(scrapeRecord);
  ClearRecordedCalls();
  // The run returns 1 even when searches miss, as on the cut page below, so this alone doesn't
  // show that the page was complete.
  EXPECT_EQ(RunScrapeCommand(scrapeRecord), 1);
  EXPECT_TRUE(RecordedCalls().empty());
  ItemValues v;
  char* title = scrapeRecord.strings[ITEM_TITLE_SLOT];
  v.title = title ? title : "(none)";
  // The captured title is a global block that the caller must free. Clearing the slot afterwards
  // keeps a later walk from seeing the freed pointer.
  if (title) GlobalFree(title);
  scrapeRecord.strings[ITEM_TITLE_SLOT] = nullptr;
  v.price = scrapeRecord.floats[ITEM_PRICE_SLOT];
  v.bids = scrapeRecord.integers[ITEM_BIDS_SLOT];
  v.minutes = scrapeRecord.integers[ITEM_MINUTES_SLOT];
  v.endDate = scrapeRecord.integers[ITEM_END_DATE_SLOT];
  v.feedback = scrapeRecord.integers[ITEM_FEEDBACK_SLOT];
  return v;
}

TEST(ItemPageCommand, RecordSetUp) {
  const char text[] = "page";
  ScrapeRecord r;
  // Zeroed first so that the null checks on the slots past the markers mean something.
  std::memset(&r, 0, sizeof r);
  LoadItemPageCommand(r, text);
  EXPECT_EQ(r.text, text);
  // Each S takes the next marker in turn, while s0 goes back to "<b>" without moving that counter.
  // The nine S letters therefore use up exactly the nine markers below, and their order must match
  // the command.
  EXPECT_STREQ(r.command, "SC<SFSs0ISs0DSSZSSSI");
  const char* markers[] = {"<b>", "<b>$", "# of bids", "Time left", "Ends", "=2>", "Seller", "Feedback", ">("};
  for (int i = 0; i < 9; ++i) EXPECT_STREQ(r.strings[i], markers[i]) << i;
  for (int i = 9; i < 2 * SCRAPE_SLOTS; ++i) EXPECT_EQ(r.strings[i], nullptr) << i;
}

TEST(ItemPageCommand, BlueVasePage) {
  ItemValues v = Walk(ReadFixture("blue_vase.html"));
  EXPECT_EQ(v.title, "Blue vase");
  EXPECT_EQ(v.price, 1234.5);
  EXPECT_EQ(v.bids, 12);
  // 2 days, 5 hours comes to 2 * 1440 + 5 * 60 = 3180 minutes.
  EXPECT_EQ(v.minutes, 3180);
  EXPECT_EQ(v.endDate, 990520);
  EXPECT_EQ(v.feedback, 57);
}

TEST(ItemPageCommand, PageWithoutPriceMarkerGivesPriceZeroAndTheRestUnchanged) {
  std::string page = ReadFixture("blue_vase.html");
  size_t at = page.find("<b>$");
  // Stops here if the marker is absent, because erase with npos would throw.
  ASSERT_NE(at, std::string::npos);
  // The failed search leaves the cursor just behind the title's '<', where the decimal reader
  // finds no number and stores 0. Since the cursor hasn't moved on, "# of bids" is still ahead and
  // the later values come out as before.
  page.erase(at, 4);
  scrapeRecord.floats[ITEM_PRICE_SLOT] = 7.0;  // the run must overwrite what an earlier page left
  ItemValues v = Walk(page);
  EXPECT_EQ(v.title, "Blue vase");
  EXPECT_EQ(v.price, 0.0);
  EXPECT_EQ(v.bids, 12);
  EXPECT_EQ(v.minutes, 3180);
  EXPECT_EQ(v.endDate, 990520);
  EXPECT_EQ(v.feedback, 57);
}

TEST(ItemPageCommand, PageCutBeforeTheLaterMarkers) {
  std::string page = ReadFixture("blue_vase.html");
  page.resize(page.find("Time left"));
  scrapeRecord.integers[ITEM_FEEDBACK_SLOT] = 99;
  ItemValues v = Walk(page);
  EXPECT_EQ(v.title, "Blue vase");
  EXPECT_EQ(v.price, 1234.5);
  EXPECT_EQ(v.bids, 12);
  // Every later search fails, so the later reads start just after the 12, where no digits stand.
  EXPECT_EQ(v.minutes, 0);
  EXPECT_EQ(v.endDate, 0);
  EXPECT_EQ(v.feedback, 0);
}

// ----- ItemPassesFilter -----

struct Item {
  // The cases fill these fields by position: {60, 990520, 10, 100.0} is minutes, end date,
  // feedback, price.
  int32_t minutes;
  int32_t endDate;
  int32_t feedback;
  double price;
};

struct FilterCase {
  const char* name;
  SearchSettings settings;
  Item item;
  int accepted;
};

SearchSettings Off() {
  // Value-initialised, so a builder below only has to set the bound it tests. The three values set
  // here are those StartEngine leaves for PROGRAM_LOTSCOPE.
  SearchSettings s{};
  s.maxPrice = 1e13;
  s.titleOnly = 'y';
  s.maxHits = 100;
  return s;
}
// Each of these builders turns on a single bound, so a rejected item can only have failed that
// one.
SearchSettings DateFrom(int32_t v) { SearchSettings s = Off(); s.dateFrom = v; s.dateFromOn = true; return s; }
SearchSettings DateTo(int32_t v) { SearchSettings s = Off(); s.dateTo = v; s.dateToOn = true; return s; }
SearchSettings MaxMinutes(int32_t v) { SearchSettings s = Off(); s.maxMinutes = v; s.maxMinutesOn = true; return s; }
SearchSettings MinFeedback(int32_t v) { SearchSettings s = Off(); s.minFeedback = v; s.minFeedbackOn = true; return s; }
SearchSettings MaxPrice(double v) { SearchSettings s = Off(); s.maxPrice = v; s.maxPriceOn = true; return s; }
SearchSettings All() {
  SearchSettings s = Off();
  // Dates are compared as plain numbers with the year first, then month and day, so 990531 comes
  // before 990601 across the month's end.
  s.dateFrom = 990520; s.dateFromOn = true;
  s.dateTo = 990531; s.dateToOn = true;
  s.maxMinutes = 60; s.maxMinutesOn = true;
  s.minFeedback = 10; s.minFeedbackOn = true;
  s.maxPrice = 100; s.maxPriceOn = true;
  return s;
}
// Values stored with their switch off: the filter must look at the switch, not the value.
SearchSettings ValuesWithSwitchesOff() {
  SearchSettings s = All();
  // The item tried with these settings, {100000, 1, -3, 1e9}, would break every bound but the
  // upper date if the switches were on.
  s.dateFromOn = s.dateToOn = s.maxMinutesOn = s.minFeedbackOn = s.maxPriceOn = false;
  return s;
}

// Lies strictly inside every bound of All(), so the "only ... fails" rows can change one value and
// leave the rest passing.
const Item kTypical = {30, 990525, 57, 50.0};

TEST(ItemPassesFilter, Bounds) {
  // All bounds are inclusive: with dateFrom 990520, an end date of 990520 passes and 990519
  // doesn't.
  const FilterCase cases[] = {
      {"every switch off, any item", Off(), {2147483647, -5, INT32_MIN, 1e300}, 1},
      {"values set but switches off", ValuesWithSwitchesOff(), {100000, 1, -3, 1e9}, 1},

      {"end date before dateFrom", DateFrom(990520), {30, 990519, 57, 50.0}, 0},
      {"end date on dateFrom", DateFrom(990520), {30, 990520, 57, 50.0}, 1},
      {"end date on dateTo", DateTo(990520), {30, 990520, 57, 50.0}, 1},
      {"end date after dateTo", DateTo(990520), {30, 990521, 57, 50.0}, 0},
      {"negative end date is before any dateFrom", DateFrom(990520), {30, -990520, 57, 50.0}, 0},
      {"negative end date is before dateTo", DateTo(990520), {30, INT32_MIN, 57, 50.0}, 1},

      {"minutes on the bound", MaxMinutes(60), {60, 990525, 57, 50.0}, 1},
      {"one minute over", MaxMinutes(60), {61, 990525, 57, 50.0}, 0},
      {"negative minutes are under the bound", MaxMinutes(60), {-1, 990525, 57, 50.0}, 1},

      {"feedback on the bound", MinFeedback(10), {30, 990525, 10, 50.0}, 1},
      {"feedback one under", MinFeedback(10), {30, 990525, 9, 50.0}, 0},
      {"negative feedback is under the bound", MinFeedback(10), {30, 990525, -1, 50.0}, 0},

      {"price on the ceiling", MaxPrice(100), {30, 990525, 57, 100.00}, 1},
      {"price a cent over", MaxPrice(100), {30, 990525, 57, 100.01}, 0},
      // 100.000001 narrows to exactly 100.0f: only the full 64-bit value drops it.
      {"price over only in 64 bits", MaxPrice(100), {30, 990525, 57, 100.000001}, 0},
      {"negative price", MaxPrice(100), {30, 990525, 57, -3.0}, 1},

      {"all on, all within", All(), kTypical, 1},
      {"all on, all on their bounds", All(), {60, 990520, 10, 100.0}, 1},
      {"all on, upper date bound", All(), {60, 990531, 10, 100.0}, 1},
      {"all on, only the price fails", All(), {30, 990525, 57, 100.5}, 0},
      {"all on, only the date fails", All(), {30, 990601, 57, 50.0}, 0},
      {"all on, only the feedback fails", All(), {30, 990525, 9, 50.0}, 0},
  };
  for (const auto& c : cases) {
    // The filter takes no arguments and reads the shared settings and record, so each row must set
    // all four slots as well as the settings, or values from the row before would decide the
    // result.
    searchSettings = c.settings;
    scrapeRecord.integers[ITEM_MINUTES_SLOT] = c.item.minutes;
    scrapeRecord.integers[ITEM_END_DATE_SLOT] = c.item.endDate;
    scrapeRecord.integers[ITEM_FEEDBACK_SLOT] = c.item.feedback;
    scrapeRecord.floats[ITEM_PRICE_SLOT] = c.item.price;
    EXPECT_EQ(ItemPassesFilter(), c.accepted) << c.name;
  }
  // The settings are shared by the whole process, so the last row's bounds must not stay on for
  // later tests.
  searchSettings = Off();
}

}  // namespace
