// Keyword results, paging and category listings on a small fixture catalog, read the way the
// client reads them: the numbers after "Item&item=".
#include <gtest/gtest.h>

#include <cstdio>
#include <map>

#include "fixture_catalog.h"
#include "site_harness.h"

namespace {

// Checks which item numbers come back, and in what order, from keyword searches, price bounds,
// paging and category listings. SetUpTestSuite imports the fixture and starts one server for the
// suite, and most tests query that shared server, so a change to the fixture can shift many
// expected lists. Search, ClientSearch and Listing each build a request line, send it and harvest
// the numbers from the reply. The tests compare whole vectors, so order counts as much as
// membership.
const int64_t H = 3600, D = 86400;

// Categories: Toys > Cars, Toys > Dolls, Books. The clock is 2001-12-20 00:00:01.
std::vector<FixtureItem> Fixture() {
  // Each row gives id, title, category path and price. The offsets and the one description are
  // filled in below by position, so inserting a row moves every index used there.
  std::vector<FixtureItem> items = {
      {11, "Red car toy", {"Toys", "Cars"}, "$10.00"},
      {12, "red CAR", {"Toys", "Cars"}, "$20.00"},
      {13, "Redcar model", {"Toys", "Cars"}, "$5.00"},
      {14, "Blue car", {"Toys", "Dolls"}, "$100.00"},
      {15, "RED CAR ended", {"Toys", "Cars"}, "$7.00"},
      {16, "red car (big)", {"Books"}, "$100.01"},
      {17, "red, car; same end", {"Toys"}, "$1,500.00"},
      {18, "car red", {"Toys", "Cars"}, "$0.50"},
      {19, "red car new today", {"Toys", "Dolls"}, "$3.00"},
      {20, "not yet started red car", {"Toys"}, "$3.00"},
  };
  // Seconds from the fixture clock, one entry per row above in the same order; a new row needs its
  // own entry here. -2 * H makes item 15 an auction that ended two hours ago.
  int64_t ends[] = {2 * H, 1 * H, 3 * H, 4 * H, -2 * H, 6 * H, 6 * H, 3 * D, 20 * H, 5 * D};
  for (size_t i = 0; i < items.size(); ++i) items[i].endOffset = ends[i];
  items[3].description = "a RED one, with a spare";  // "red" in the description only
  items[4].startOffset = -5 * D;
  items[8].startOffset = -1;                          // started today (the day began 1 s ago)
  items[9].startOffset = 60;                          // starts in a minute
  // This is the row written as 17, so 17 appears in no expected list. It stands after 16 in the
  // vector but must come before it in results, which shows that ties go by id and not by position.
  items[6].id = 10;                                   // ends with 16: the lower id first
  return items;
}

class SearchSemantics : public ::testing::Test {
 protected:
  // The import has to finish before the server opens the catalog. Category numbers are asked from
  // the program afterwards, so the tests can look them up by name.
  static void SetUpTestSuite() {
    dir_ = new TempDir;
    std::vector<FixtureItem> items = Fixture();
    // 130 widgets in Books for paging; ends spread so their order is known.
    for (int i = 0; i < 130; ++i) {
      // Ids run from 1000 to 1129. The titles contain neither "red" nor "car", so the widgets stay
      // out of the other tests' keyword results even though they sit under Books.
      FixtureItem w{1000 + i, "widget number " + std::to_string(i), {"Books", "Widgets"}, "$1.00"};
      // Widget 1129 (i = 129) ends 60 seconds after the ten days, widget 1000 (i = 0) 7800 seconds
      // after, so ending soonest first means counting ids down.
      w.endOffset = 10 * D + (130 - i) * 60;  // the highest id ends first
      items.push_back(w);
    }
    ImportFixture(dir_->path(), dir_->File("fixture.db"), items);
    site_ = new SiteProcess(dir_->File("fixture.db"), FIXTURE_CLOCK);
    CommandResult cats = RunLotsite({"categories", "--db", dir_->File("fixture.db")});
    char name[256];
    long number;
    const char* at = cats.out.c_str();
    int used;
    // %n stores how many characters were consumed and is not counted in the result, so 2 means a
    // name and a number were both read. The next %s skips the line break that is left. The width
    // 255 leaves room for the NUL in name.
    while (std::sscanf(at, "%255s %li%n", name, &number, &used) == 2) {
      categories_[name] = number;
      at += used;
    }
  }
  static void TearDownTestSuite() {
    // The server is stopped before the folder holding its catalog is removed.
    delete site_;
    delete dir_;
  }

  static std::vector<int64_t> Search(const std::string& parameters) {
    return HarvestItemNumbers(OneLineRequest(site_->port(), "GET /cgi-bin/texis/ebay/results.html?" + parameters));
  }
  // The client's own request line, with its fixed parameters.
  static std::vector<int64_t> ClientSearch(const std::string& query, const std::string& extra = "",
                                           const std::string& titleOnly = "y", int skip = 0) {
    // The price range is wide enough to exclude nothing in the fixture, and 500 records exceed the
    // 130 widgets, so only the 100 per page and skip limit a result. `extra` is pasted straight
    // after the query and must begin with "&".
    return Search("query=" + query + extra + "&cobrandpartner=&minPrice=0.000000&maxPrice=10000000000000.000000" +
                  "&textonly=y&titleonly=" + titleOnly +
                  "&SortProperty=MetaEndSort&maxRecordsReturned=500&maxRecordsPerPage=100&skip=" +
                  std::to_string(skip));
  }
  static std::vector<int64_t> Listing(const std::string& kind, int64_t category, int page = 1) {
    return HarvestItemNumbers(OneLineRequest(site_->port(), "GET /aw/listings/" + kind + "/category" +
                                                                std::to_string(category) + "/page" +
                                                                std::to_string(page) + ".html"));
  }
  static std::vector<int64_t> Widgets(int from, int count) {  // in end order: highest id first
    std::vector<int64_t> ids;
    // Widgets(100, 30) runs from 1029 down to 1000, the last thirty to end.
    for (int i = 0; i < count; ++i) ids.push_back(1129 - from - i);
    return ids;
  }

  static TempDir* dir_;
  static SiteProcess* site_;
  static std::map<std::string, long> categories_;
};

TempDir* SearchSemantics::dir_ = nullptr;
SiteProcess* SearchSemantics::site_ = nullptr;
std::map<std::string, long> SearchSemantics::categories_;

using Ids = std::vector<int64_t>;

// The usual answer follows the end times: 12 (+1h), 11 (+2h), 10 and 16 (both +6h), 19 (+20h), 18
// (+3d). Item 13 is missing because "Redcar" is a single word, and 20 because it has not started.
// With titleonly=n item 14 (+4h) joins between 11 and 10, its "red" coming from the description.
// "spare+blue" shows that the words may be split between title and description.
TEST_F(SearchSemantics, KeywordsAreWholeWordsOfTheTitleInAnyCase) {
  struct Case {
    const char* query;
    const char* titleOnly;
    Ids expected;
  } cases[] = {
      {"red+car", "y", {12, 11, 10, 16, 19, 18}},
      {"RED+Car", "y", {12, 11, 10, 16, 19, 18}},
      {"red%20car", "y", {12, 11, 10, 16, 19, 18}},
      {"redcar", "y", {13}},
      {"red+car", "n", {12, 11, 14, 10, 16, 19, 18}},
      {"spare+blue", "n", {14}},
      {"spare", "y", {}},
      {"re", "y", {}},
      {"red+car+ended", "y", {}},  // ended auctions are never found
      {"big", "y", {16}},          // "(big)": punctuation around a word does not matter
  };
  for (const Case& c : cases) EXPECT_EQ(ClientSearch(c.query, "", c.titleOnly), c.expected) << c.query;
}

TEST_F(SearchSemantics, CategoryIncludesItsSubcategories) {
  long toys = categories_["Toys"], cars = categories_["Toys:Cars"], books = categories_["Books"];
  // Looking up a name that is not in the map yields 0, so these checks stop the test before it
  // searches with a meaningless category.
  ASSERT_GT(toys, 0);
  ASSERT_GT(cars, 0);
  EXPECT_EQ(ClientSearch("red+car", "&CategoryID=&category2=" + std::to_string(toys)), (Ids{12, 11, 10, 19, 18}));
  EXPECT_EQ(ClientSearch("red+car", "&CategoryID=&category2=" + std::to_string(cars)), (Ids{12, 11, 18}));
  EXPECT_EQ(ClientSearch("red+car", "&CategoryID=&category2=" + std::to_string(books)), (Ids{16}));
  // A category number that matches nothing must give an empty result, not an unfiltered one.
  EXPECT_EQ(ClientSearch("red+car", "&CategoryID=&category2=999"), (Ids{}));
}

// Item 11 at exactly $10.00 is inside the first range and drops out when the minimum becomes
// 10.01, while 16 at exactly $100.01 comes in. With a maximum of 0 the $1,500.00 item 10 is found
// too, so 0 lifts the limit.
TEST_F(SearchSemantics, PriceBoundsAreInclusiveAndZeroMaximumMeansNone) {
  struct Case {
    const char* prices;
    Ids expected;
  } cases[] = {
      {"minPrice=10.000000&maxPrice=100.000000", {12, 11}},
      {"minPrice=10.01&maxPrice=100.01", {12, 16}},
      {"minPrice=100.01&maxPrice=0.000000", {10, 16}},
      {"minPrice=0&maxPrice=0.50", {18}},
      {"minPrice=2000&maxPrice=0", {}},
  };
  // Search is used directly because ClientSearch would add its own minPrice and maxPrice.
  for (const Case& c : cases) EXPECT_EQ(Search(std::string("query=red+car&titleonly=y&") + c.prices), c.expected) << c.prices;
}

// maxRecordsReturned counts from the first match, skipped ones included: a cap of 125 with
// skip=100 leaves 25, and a cap of 100 with skip=100 leaves none.
TEST_F(SearchSemantics, PagingBySkipPerPageAndReturnedCap) {
  EXPECT_EQ(ClientSearch("widget"), Widgets(0, 100));
  EXPECT_EQ(ClientSearch("widget", "", "y", 100), Widgets(100, 30));
  EXPECT_EQ(ClientSearch("widget", "", "y", 130), Ids{});
  EXPECT_EQ(Search("query=widget&maxRecordsPerPage=500"), Widgets(0, 100));  // at most 100 a page
  EXPECT_EQ(Search("query=widget&maxRecordsPerPage=10&skip=5"), Widgets(5, 10));
  EXPECT_EQ(Search("query=widget&maxRecordsPerPage=100&maxRecordsReturned=25&skip=0"), Widgets(0, 25));
  EXPECT_EQ(Search("query=widget&maxRecordsPerPage=100&maxRecordsReturned=125&skip=100"), Widgets(100, 25));
  EXPECT_EQ(Search("query=widget&maxRecordsPerPage=100&maxRecordsReturned=100&skip=100"), Ids{});
}

TEST_F(SearchSemantics, ListingsSelectAndOrderByKind) {
  long toys = categories_["Toys"];
  // Toys: 10 (+6h), 11 (+2h), 12 (+1h), 13 (+3h), 14 (+4h), 15 (ended), 18 (+3d), 19 (+20h, new), 20 (not started)
  EXPECT_EQ(Listing("list", toys), (Ids{12, 11, 13, 14, 10, 19, 18}));
  EXPECT_EQ(Listing("endtoday", toys), (Ids{12, 11, 13, 14, 10, 19}));  // 19 ends at 20:00:01
  // Item 14 at +4h is in and 10 at +6h is out, so the limit for "going" lies between them.
  EXPECT_EQ(Listing("going", toys), (Ids{12, 11, 13, 14}));
  // Item 20 also starts on this day, but a minute after the clock, so it does not count as new
  // yet.
  EXPECT_EQ(Listing("newtoday", toys), (Ids{19}));
  EXPECT_EQ(Listing("completed", toys), (Ids{15}));
  EXPECT_EQ(Listing("list", categories_["Toys:Dolls"]), (Ids{14, 19}));
  EXPECT_EQ(Listing("list", 999), Ids{});
}

// Pages count from 1, and 130 widgets fill them as 50, 50 and 30. Page 0 is empty too and does not
// fall back to the first page.
TEST_F(SearchSemantics, ListingPagesHoldFiftyAndPagesPastTheLastHoldNone) {
  long widgets = categories_["Books:Widgets"];
  EXPECT_EQ(Listing("list", widgets, 1), Widgets(0, 50));
  EXPECT_EQ(Listing("list", widgets, 2), Widgets(50, 50));
  EXPECT_EQ(Listing("list", widgets, 3), Widgets(100, 30));
  EXPECT_EQ(Listing("list", widgets, 4), Ids{});
  EXPECT_EQ(Listing("list", widgets, 0), Ids{});
}

TEST_F(SearchSemantics, CompletedListsTheMostRecentlyEndedFirst) {
  TempDir dir;
  std::vector<FixtureItem> items = {{3, "a", {"X"}, "$1.00"}, {1, "b", {"X"}, "$1.00"}, {2, "c", {"X"}, "$1.00"},
                                    {4, "d", {"X"}, "$1.00"}};
  // Items 3 and 2 both ended an hour ago, so the lower id 2 leads; 1 ended three hours ago and
  // comes last. Item 4 is still running and must not appear.
  int64_t ends[] = {-H, -3 * H, -H, 2 * H};
  for (int i = 0; i < 4; ++i) items[i].endOffset = ends[i], items[i].startOffset = -D;
  ImportFixture(dir.path(), dir.File("c.db"), items);
  SiteProcess site(dir.File("c.db"), FIXTURE_CLOCK);
  // Listing always asks the shared server, so the request for this test's own server is written
  // out. Category 0 is asked for, not the number of X, and still yields all the ended items.
  EXPECT_EQ(HarvestItemNumbers(OneLineRequest(site.port(), "GET /aw/listings/completed/category0/page1.html")),
            (Ids{2, 3, 1}));
}

TEST_F(SearchSemantics, OnlyItemLinksHoldTheItemToken) {
  std::string page = OneLineRequest(site_->port(), "GET /cgi-bin/texis/ebay/results.html?query=red+car&titleonly=y");
  size_t links = 0;
  // Every "ViewItem&item=" contains the harvested token "Item&item=", so equal counts prove that
  // the token occurs nowhere else on the page. Otherwise a harvest would pick up stray numbers.
  for (size_t at = page.find("ViewItem&item="); at != std::string::npos; at = page.find("ViewItem&item=", at + 1)) {
    ++links;
  }
  EXPECT_EQ(links, HarvestItemNumbers(page).size());
  EXPECT_EQ(links, 6u);
  std::string home = OneLineRequest(site_->port(), "GET /");
  EXPECT_EQ(HarvestItemNumbers(home).size(), 0u);
  EXPECT_NE(home.find("results.html"), std::string::npos);
}

}  // namespace
