// Kept item pages: byte for byte the pages written afresh at every moment, across minute changes,
// the end of an auction, a clock set back and an import into the catalog being served.
#include <gtest/gtest.h>

#include <unistd.h>

#include "catalog/catalog_queries.h"
#include "fixture_catalog.h"
#include "pages/page_cache.h"
#include "pages/router.h"
#include "site_harness.h"

namespace {

// Whole minutes left, or -1 once the auction has ended: what the written time left stands on.
int64_t MinutesLeft(SiteTime t, SiteTime ends) { return ends <= t ? -1 : (ends - t) / 60; }

TEST(TimeLeftSpan, CoversExactlyTheTimesWithTheSameMinutesLeft) {
  const SiteTime ends = 1000000;  // not on a whole minute of the clock
  for (int64_t before : {-86400, -1, 0, 1, 2, 59, 60, 61, 119, 120, 121, 3599, 3600, 3601, 86400 * 3 + 17}) {
    SiteTime now = ends - before, from = 0, through = 0;
    TimeLeftSpan(now, ends, from, through);
    ASSERT_LE(from, now) << before;
    ASSERT_GE(through, now) << before;
    for (SiteTime t : {from, through, from + (through - from) / 2}) {
      EXPECT_EQ(FormatTimeLeft(t, ends), FormatTimeLeft(now, ends)) << before << " at " << t;
      EXPECT_EQ(MinutesLeft(t, ends), MinutesLeft(now, ends)) << before << " at " << t;
    }
    // As wide as it can be: a second either side the minutes left are others.
    EXPECT_NE(MinutesLeft(from - 1, ends), MinutesLeft(now, ends)) << before;
    if (through != INT64_MAX) {
      EXPECT_NE(MinutesLeft(through + 1, ends), MinutesLeft(now, ends)) << before;
    }
  }
}

TEST(PageCacheStore, FindsAPageOnlyWithinItsSpanAndItsCatalogGeneration) {
  PageCache cache;
  Page page;
  page.body = "<html>seven</html>";
  page.validFrom = 100;
  page.validThrough = 159;
  cache.Keep(7, page, 3);
  struct Case {
    int64_t key;
    SiteTime now;
    uint64_t generation;
    bool found;
  } cases[] = {
      {7, 100, 3, true}, {7, 159, 3, true}, {7, 130, 3, true}, {7, 99, 3, false},
      {7, 160, 3, false}, {7, 130, 4, false}, {8, 130, 3, false},
  };
  for (const Case& c : cases) {
    Page found;
    EXPECT_EQ(cache.Find(c.key, c.now, c.generation, found), c.found) << c.key << " " << c.now << " " << c.generation;
    if (c.found) {
      EXPECT_EQ(found.body, page.body);
    }
  }
  Page momentOnly;  // holds for no span: never kept
  momentOnly.body = "now";
  cache.Keep(9, momentOnly, 3);
  Page found;
  EXPECT_FALSE(cache.Find(9, 1, 3, found));
  EXPECT_FALSE(cache.Find(9, 0, 3, found));
}

TEST(PageCacheStore, StaysWithinItsBudget) {
  const int64_t keys = 1000;
  PageCache cache(10000);  // room for at most 25 pages of 400 bytes
  Page page;
  page.body = std::string(400, 'x');
  page.validFrom = 0;
  page.validThrough = 10;
  for (int64_t key = 0; key < keys; ++key) cache.Keep(key, page, 1);
  int kept = 0;
  for (int64_t key = 0; key < keys; ++key) {
    Page found;
    kept += cache.Find(key, 5, 1, found) ? 1 : 0;
  }
  EXPECT_LE(kept, 25);
  EXPECT_GT(kept, 0);
  Page huge = page;
  huge.body = std::string(10000, 'y');  // larger than a shard: not kept
  cache.Keep(1, huge, 1);
  Page found;
  EXPECT_FALSE(cache.Find(1, 5, 1, found) && found.body == huge.body);
}

// Items whose ends fall at odd seconds, one ending within the minute, one already ended.
std::vector<FixtureItem> Items(const std::string& price) {
  std::vector<FixtureItem> items = {
      {31, "Tin soldier", {"Toys"}, price}, {32, "Oak chair", {"Furniture"}, price},
      {33, "Silk scarf", {"Clothes"}, price}, {34, "Brass key", {"Toys", "Keys"}, price},
      {35, "Old map", {"Books"}, price},
  };
  int64_t ends[] = {37, 90, 3601, 2 * 86400 + 7, -10};
  for (size_t i = 0; i < items.size(); ++i) items[i].endOffset = ends[i];
  return items;
}

class CachedPages : public ::testing::Test {
 protected:
  void SetUp() override {
    ImportFixture(dir_.path(), dir_.File("c.db"), Items("$12.50"));
    std::string error;
    ASSERT_TRUE(catalog_.OpenForReading(dir_.File("c.db"), error)) << error;
    queries_.reset(new CatalogQueries(catalog_));
    ASSERT_TRUE(queries_->ok());
    view_.reset(new PageCacheView(cache_, catalog_, 0));  // asks the catalog on every request
  }

  // The page at `now` through the cache, and as written afresh, must be the same bytes.
  void ExpectSameAt(SiteTime now, const std::string& target) {
    PageContext cached{*queries_, now, 0, view_.get()};
    PageContext fresh{*queries_, now, 0, nullptr};
    Page a = Route(cached, target), b = Route(fresh, target);
    ASSERT_EQ(a.status, b.status) << target << " at " << now - FixtureClock();
    ASSERT_EQ(a.body, b.body) << target << " at " << now - FixtureClock();
  }

  TempDir dir_;
  Catalog catalog_;
  std::unique_ptr<CatalogQueries> queries_;
  PageCache cache_;
  std::unique_ptr<PageCacheView> view_;
};

std::string Target(int64_t id) { return "/aw-cgi/eBayISAPI.dll?ViewItem&item=" + std::to_string(id); }

TEST_F(CachedPages, AreTheFreshPagesSecondBySecondAcrossMinutesAndTheEnd) {
  SiteTime start = FixtureClock() - 5;
  for (SiteTime t = start; t <= start + 150; ++t) {
    for (int64_t id : {31, 32, 33, 34, 35, 99}) ExpectSameAt(t, Target(id));
  }
  // A clock set back (a changed time zone offset) meets pages written later.
  for (SiteTime t = start + 150; t >= start; t -= 7) {
    for (int64_t id : {31, 32, 33}) ExpectSameAt(t, Target(id));
  }
  // A frozen clock keeps the page; other spellings of the same item ask for the same page.
  for (int i = 0; i < 3; ++i) {
    ExpectSameAt(start, Target(34));
    ExpectSameAt(start, "/aw-cgi/eBayISAPI.dll?ViewItem&item=034");
    ExpectSameAt(start, "http://lotsite/aw-cgi/eBayISAPI.dll?item=34&ViewItem");
  }
}

TEST_F(CachedPages, FollowAnImportIntoTheServedCatalog) {
  SiteTime now = FixtureClock();
  ExpectSameAt(now, Target(32));
  ImportFixture(dir_.path(), dir_.File("c.db"), Items("$99.75"), "reprice");
  PageContext cached{*queries_, now, 0, view_.get()};
  std::string page = Route(cached, Target(32)).body;
  EXPECT_NE(page.find("<b>$99.75</b>"), std::string::npos) << page;
  ExpectSameAt(now, Target(32));
}

TEST_F(CachedPages, ShowAnImportOnceTheRecheckIntervalHasPassed) {
  PageCacheView seldom(cache_, catalog_, 50);
  SiteTime now = FixtureClock();
  PageContext cached{*queries_, now, 0, &seldom};
  EXPECT_NE(Route(cached, Target(33)).body.find("<b>$12.50</b>"), std::string::npos);
  ImportFixture(dir_.path(), dir_.File("c.db"), Items("$7.25"), "reprice");
  usleep(60 * 1000);
  EXPECT_NE(Route(cached, Target(33)).body.find("<b>$7.25</b>"), std::string::npos);
  ExpectSameAt(now, Target(33));
}

}  // namespace
