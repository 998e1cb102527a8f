// The parse-health check: markers found and fields read on pages with one marker taken out at a
// time, the rates over many pages, and when the warnings come.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "health/page_health.h"

namespace {

// An item page laid out as the site writes it, every marker in its place.
const std::string FULL_PAGE =
    "<html><body><table><tr><td><font size=4><b>Blue vase</b></font></td></tr></table>\n"
    "<tr><td>Currently</td><td><b>$1,234.50</b></td></tr>\n"
    "<tr><td># of bids</td><td><b>12</b> <a href=\"bids\">bid history</a></td></tr>\n"
    "<tr><td>Time left</td><td><b>2 days, 5 hours</b></td></tr>\n"
    "<tr><td>Ends</td><td><font face=\"Arial\" size=2>05/20/99 10:00:00 PDT</font></td></tr>\n"
    "<tr><td>Seller</td><td><a href=\"member\">potter</a> (<a href=\"feedback\">Feedback</a> "
    "rating <b>(57)</b>)</td></tr></table></body></html>\n";

std::string Replaced(std::string page, const std::string& from, const std::string& to) {
  size_t at = page.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) page.replace(at, from.size(), to);
  return page;
}

// Markers not found and fields not read, as the names the report prints.
std::string Missing(const PageHealth& h) {
  const char* const markers[ITEM_MARKER_COUNT] = {"<b>", "<b>$", "# of bids", "Time left", "Ends",
                                                  "=2>", "Seller", "Feedback", ">("};
  std::string out;
  for (int k = 0; k < ITEM_MARKER_COUNT; ++k) {
    if (!h.markerFound[k]) out += std::string(out.empty() ? "" : " ") + markers[k];
  }
  out += " |";
  for (int f = 0; f < HEALTH_FIELD_COUNT; ++f) {
    if (!h.fieldRead[f]) out += std::string(" ") + HEALTH_FIELD_NAMES[f];
  }
  return out;
}

TEST(PageHealth, FullPageHasEveryMarkerAndField) {
  PageHealth h = CheckItemPage(FULL_PAGE.c_str());
  EXPECT_EQ(Missing(h), " |");
  EXPECT_EQ(PageHealthLine("item 7", h), "item 7: markers 9/9, fields 6/6");
}

TEST(PageHealth, EachMarkerTakenOutInTurn) {
  // Where the marker stood, a text that does not match it; then what the walk misses. A value
  // read after a missing marker does not count, even when the walk happens to land on digits.
  struct Case {
    const char* from;
    const char* to;
    const char* missing;
  };
  const Case cases[] = {
      {"<b>Blue vase", "<i>Blue vase", "<b>$ | price"},  // the title is then read from the price's bold
      {"<b>$1,234.50", "<b>1,234.50", "<b>$ | price"},
      {"# of bids", "Bids", "# of bids | bids"},
      {"Time left", "Time to go", "Time left | minutesLeft"},
      {"<td>Ends", "<td>Closes", "Ends | endDate"},
      {"size=2>05", "size=3>05", "=2> | endDate"},
      {"<td>Seller", "<td>Vendor", "Seller | feedback"},
      {">Feedback<", ">Ratings<", "Feedback | feedback"},
      {"<b>(57)", "<b>57", ">( | feedback"},
  };
  for (const Case& c : cases) {
    PageHealth h = CheckItemPage(Replaced(FULL_PAGE, c.from, c.to).c_str());
    EXPECT_EQ(Missing(h), c.missing) << "without " << c.from;
  }
}

TEST(PageHealth, ValuesThatAreMissingOrWrittenAsZero) {
  struct Case {
    const char* from;
    const char* to;
    const char* missing;
  };
  const Case cases[] = {
      {"<b>12</b>", "<b>0</b>", " |"},                   // no bids yet is a value read
      {"<b>Blue vase</b>", "<b></b>", " | title"},       // an empty title
      {"$1,234.50", "$</b>", " | price"},                // the price left out
      {"(57)", "(none)", " | feedback"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Missing(CheckItemPage(Replaced(FULL_PAGE, c.from, c.to).c_str())), c.missing) << c.to;
  }
  EXPECT_EQ(Missing(CheckItemPage("")),
            "<b> <b>$ # of bids Time left Ends =2> Seller Feedback >( | title price bids minutesLeft endDate feedback");
}

TEST(PageHealth, LineNamesWhatIsMissing) {
  PageHealth h = CheckItemPage(Replaced(FULL_PAGE, "# of bids", "Bids").c_str());
  EXPECT_EQ(PageHealthLine("item 12", h),
            "item 12: markers 8/9, fields 5/6; markers not found: \"# of bids\"; empty or zero: bids");
}

HealthTally Tally(int pages, int read) {
  HealthTally t;
  t.pages = pages;
  for (int& r : t.read) r = pages;
  t.read[FIELD_FEEDBACK] = read;
  return t;
}

TEST(PageHealth, RatesOnePerField) {
  HealthTally t = Tally(200, 187);
  std::vector<std::string> lines = RateLines(t);
  ASSERT_EQ(lines.size(), static_cast<size_t>(HEALTH_FIELD_COUNT));
  EXPECT_EQ(lines[FIELD_PRICE], "price 200/200");
  EXPECT_EQ(lines[FIELD_FEEDBACK], "feedback 187/200");
}

TEST(PageHealth, WarningsUnderNinetyPercentAndOnADrop) {
  struct Case {
    int pages, read;          // this run's feedback
    int earlierPages, earlierRead;  // 0 pages: no earlier runs
    const char* warning;      // "" for none
  };
  const Case cases[] = {
      {10, 9, 0, 0, ""},  // 90% is enough
      {100, 89, 0, 0, "feedback read on 89% of 100 item pages (under 90%): the site's item pages may have changed"},
      {0, 0, 0, 0, ""},  // nothing read, nothing to say
      {100, 91, 100, 100, ""},  // 9 points down, still above 90%
      {100, 89, 200, 200,
       "feedback read on 89% of 100 item pages (under 90%, down from 100% in earlier runs): the site's item pages "
       "may have changed"},
      // exactly 10 points down is not more than 10
      {100, 89, 100, 99, "feedback read on 89% of 100 item pages (under 90%): the site's item pages may have changed"},
  };
  for (const Case& c : cases) {
    HealthTally now = Tally(c.pages, c.read);
    HealthTally earlier = Tally(c.earlierPages, c.earlierRead);
    std::vector<std::string> w = HealthWarnings(now, c.earlierPages ? &earlier : nullptr);
    std::string got = w.empty() ? "" : w[0];
    EXPECT_LE(w.size(), 1u);
    EXPECT_EQ(got, c.warning) << c.pages << " " << c.read << " " << c.earlierPages;
  }
}

TEST(PageHealth, ReportTalliesEachPage) {
  HealthReport report;
  report.AddPage("a", FULL_PAGE.c_str());
  report.AddPage("b", Replaced(FULL_PAGE, "<b>$", "<b>").c_str());
  EXPECT_EQ(report.tally.pages, 2);
  EXPECT_EQ(report.tally.read[FIELD_PRICE], 1);
  EXPECT_EQ(report.tally.read[FIELD_TITLE], 2);
  ASSERT_EQ(report.pageLines.size(), 2u);
  EXPECT_EQ(report.pageLines[0], "a: markers 9/9, fields 6/6");
}

}  // namespace
