// Every item page read back through the engine's item page command gives the catalog's values:
// the real 2001 data, a generated catalog, and titles made to trip the client's walk.
#include <gtest/gtest.h>

#include <cmath>

#include "catalog_rows.h"
#include "fixture_catalog.h"
#include "site_harness.h"

namespace {

int64_t ClockSeconds(const std::string& clock) {
  std::tm tm = {};
  strptime(clock.c_str(), "%Y-%m-%d %H:%M:%S", &tm);
  return static_cast<int64_t>(timegm(&tm));
}

// The page writes "<" and ">" of a title as entities, and the client captures them as written.
std::string AsWritten(const std::string& title) {
  std::string out;
  for (char c : title) out += c == '<' ? "&lt;" : c == '>' ? "&gt;" : std::string(1, c);
  return out;
}

std::string ItemRequest(int64_t id) { return "GET /aw-cgi/eBayISAPI.dll?ViewItem&item=" + std::to_string(id); }

// Fetches every item's page with the client's one-line request and compares what the item page
// command reads with the catalog. Stops reporting after a few bad items.
void ExpectEveryItemReadsBack(const std::string& db, const std::string& clock) {
  std::vector<CatalogRow> rows = ReadCatalogRows(db);
  ASSERT_FALSE(rows.empty());
  SiteProcess site(db, clock);
  ASSERT_GT(site.port(), 0);
  int64_t now = ClockSeconds(clock);
  int bad = 0;
  for (const CatalogRow& row : rows) {
    ItemReadBack r = ReadItemPage(OneLineRequest(site.port(), ItemRequest(row.id)));
    bool same = r.title == AsWritten(row.title) && std::llround(r.price * 100) == row.priceCents && r.bids == row.bids &&
                r.minutes == ExpectedMinutesLeft(now, row.ends) && r.endDate == ExpectedDateNumber(row.ends) &&
                r.feedback == (row.rating < 0 ? 0 : row.rating) && !r.unknownCommand;
    EXPECT_TRUE(same) << "item " << row.id << ": read title [" << r.title << "] price " << r.price << " bids "
                      << r.bids << " minutes " << r.minutes << " date " << r.endDate << " feedback " << r.feedback
                      << "; catalog [" << row.title << "] " << row.priceCents << " cents, " << row.bids
                      << " bids, minutes " << ExpectedMinutesLeft(now, row.ends) << ", date "
                      << ExpectedDateNumber(row.ends) << ", rating " << row.rating;
    if (!same && ++bad == 5) break;
  }
}

TEST(ItemPageReadBack, EveryItemOfThe2001Data) {
  ASSERT_EQ(ReadCatalogRows(Catalog2001()).size(), 15000u);
  ExpectEveryItemReadsBack(Catalog2001(), CLOCK_2001);
}

TEST(ItemPageReadBack, EveryItemOfAGeneratedCatalog) {
  TempDir dir;
  std::string db = dir.File("demo.db");
  CommandResult r = RunLotsite({"generate", "--db", db, "--items", "3000", "--seed", "42", "--clock",
                                "2024-03-10 12:00:00"});
  ASSERT_EQ(r.status, 0) << r.err;
  ExpectEveryItemReadsBack(db, "2024-03-10 12:00:00");
  // Later in time, when every auction has ended.
  ExpectEveryItemReadsBack(db, "2024-06-01 00:00:00");
}

// Titles and sellers holding the markers themselves, prices with separators, negative ratings.
TEST(ItemPageReadBack, TitlesThatHoldTheMarkers) {
  const std::vector<std::string> titles = {
      "Seller Feedback Ends Time left # of bids $5 (12)",
      "Seller Feedback >( Ends =2> Time left # of bids",
      "Ends today! <b>$5 bargain <b> bold",
      "Q&A \"quoted\" & ampersands &amp; &item=7 ViewItem&item=9",
      "Time left: 3 days, 4 hours",
      "",
      "   spaced   out   ",
      std::string(300, 'x'),
  };
  TempDir dir;
  std::string db = dir.File("tricky.db");
  std::vector<FixtureItem> items;
  for (size_t i = 0; i < titles.size(); ++i) {
    FixtureItem item;
    item.id = 100 + static_cast<int64_t>(i);
    item.title = titles[i];
    item.categories = {"Seller Ends", "Feedback >( =2>"};
    item.price = i % 2 == 0 ? "$1,234,567.89" : "$0.01";
    item.bids = static_cast<int>(i * 7);
    item.seller = i % 2 == 0 ? "Feedback>(Seller" : "x\"y<b>$";
    item.rating = i % 3 == 0 ? -2 : static_cast<int>(i * 1000);
    item.description = "Seller Feedback >(99) Ends 01/01/1999 <b>$1.00";
    items.push_back(item);
  }
  ImportFixture(dir.path(), db, items);
  std::vector<CatalogRow> rows = ReadCatalogRows(db);
  ASSERT_EQ(rows.size(), titles.size());
  EXPECT_EQ(rows[2].title, titles[2]);  // "&" and quotes are stored as the file means them
  ExpectEveryItemReadsBack(db, FIXTURE_CLOCK);
}

// The written time left: the two largest units, plural, truncated, the second one always written.
TEST(ItemPageReadBack, TimeLeftForms) {
  struct Case {
    int64_t endOffset;
    const char* text;
    int32_t minutes;
  };
  const Case cases[] = {
      {-3600, "<b>Auction has ended.</b>", 0},
      {0, "<b>Auction has ended.</b>", 0},
      {59, "<b>0 mins +</b>", 0},
      {7 * 60 + 59, "<b>7 mins +</b>", 7},
      {3600, "<b>1 hours, 0 mins +</b>", 60},
      {5 * 3600 + 12 * 60 + 30, "<b>5 hours, 12 mins +</b>", 312},
      {86400, "<b>1 days, 0 hours +</b>", 1440},
      {3 * 86400 + 4 * 3600 + 59 * 60, "<b>3 days, 4 hours +</b>", 3 * 1440 + 240},
      {12 * 86400 + 23 * 3600 + 59 * 60 + 59, "<b>12 days, 23 hours +</b>", 12 * 1440 + 23 * 60},
  };
  TempDir dir;
  std::string db = dir.File("times.db");
  std::vector<FixtureItem> items;
  for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
    FixtureItem item{static_cast<int64_t>(500 + i), "Timed item", {"Clocks"}, "$1.00"};
    item.endOffset = cases[i].endOffset;
    item.startOffset = cases[i].endOffset - 7 * 86400;
    items.push_back(item);
  }
  ImportFixture(dir.path(), db, items);
  SiteProcess site(db, FIXTURE_CLOCK);
  for (size_t i = 0; i < items.size(); ++i) {
    std::string page = OneLineRequest(site.port(), ItemRequest(items[i].id));
    EXPECT_NE(page.find(cases[i].text), std::string::npos) << cases[i].text;
    EXPECT_EQ(ReadItemPage(page).minutes, cases[i].minutes) << cases[i].text;
  }
}

TEST(ItemPageReadBack, UnknownItemPageHoldsNoMarkers) {
  TempDir dir;
  std::string db = dir.File("one.db");
  ImportFixture(dir.path(), db, {FixtureItem{7, "Only item", {"Things"}, "$2.00"}});
  SiteProcess site(db, FIXTURE_CLOCK);
  for (const char* line : {"GET /aw-cgi/eBayISAPI.dll?ViewItem&item=8", "GET /aw-cgi/eBayISAPI.dll?ViewItem&item=abc",
                           "GET /aw-cgi/eBayISAPI.dll?ViewItem"}) {
    std::string page = OneLineRequest(site.port(), line);
    EXPECT_NE(page.find("not on this site"), std::string::npos) << line;
    for (const char* marker : {"<b>", "# of bids", "Time left", "Ends", "=2>", "Seller", ">("}) {
      EXPECT_EQ(page.find(marker), std::string::npos) << line << " holds " << marker;
    }
  }
}

}  // namespace
