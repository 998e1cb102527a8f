// Saved searches against lotsite with a frozen clock: two runs with the catalog changed between
// them give exactly the marks of what changed, a failed run keeps the baseline, and the store
// keeps every run's items. Run again by ./run's Wine step against lotquery.exe (LOTQUERY_EXE).
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "catalog_rows.h"
#include "fixture_catalog.h"
#include "site_harness.h"

namespace {

// The lotquery under test: the native one, or the Windows lotquery.exe under Wine when LOTQUERY_EXE
// names it (tests/lotsite/wine_site_test.sh).
const char* WindowsLotquery() {
  const char* exe = std::getenv("LOTQUERY_EXE");
  return exe != nullptr && exe[0] != '\0' ? exe : nullptr;
}

std::vector<std::string> LotqueryCommand() {
  if (WindowsLotquery()) return {"wine", WindowsLotquery()};
  return {LOTQUERY_BIN};
}

// How the lotquery under test ends the lines of its results: CRLF on Windows, LF on Linux.
const char* ResultLineEnd() { return WindowsLotquery() ? "\r\n" : "\n"; }

FixtureItem Teapot(int64_t id, const std::string& title, const std::string& price, int bids, int64_t endOffset) {
  FixtureItem item;
  item.id = id;
  item.title = title;
  item.categories = {"Pottery"};
  item.price = price;
  item.bids = bids;
  item.endOffset = endOffset;
  item.rating = 40 + static_cast<int>(id % 10);
  return item;
}

// The catalog of the first run, and of the second: 104 added, 102 ended, 103 re-priced, 105 with
// one more bid, 106 with a new price and more bids; 101 as it was.
std::vector<FixtureItem> FirstCatalog() {
  return {Teapot(101, "Brass teapot", "$10.00", 0, 3600), Teapot(102, "Silver teapot", "$20.00", 2, 5400),
          Teapot(103, "Clay teapot", "$30.00", 1, 7200), Teapot(105, "Tin teapot", "$5.00", 1, 14400),
          Teapot(106, "Glass teapot", "$8.00", 0, 18000), Teapot(900, "Oak chair", "$1.00", 0, 3600)};
}

std::vector<FixtureItem> SecondCatalog() {
  return {Teapot(101, "Brass teapot", "$10.00", 0, 3600), Teapot(102, "Silver teapot", "$20.00", 2, -60),
          Teapot(103, "Clay teapot", "$35.50", 1, 7200), Teapot(104, "Iron teapot", "$12.25", 0, 10800),
          Teapot(105, "Tin teapot", "$5.00", 2, 14400), Teapot(106, "Glass teapot", "$9.00", 3, 18000),
          Teapot(900, "Oak chair", "$1.00", 0, 3600)};
}

// The JSON line `lotquery run` prints for an item of the fixture as the site shows it at the clock.
std::string JsonLine(const FixtureItem& item, const std::string& price, const std::string& change) {
  int64_t ends = FixtureClock() + item.endOffset;
  char line[512];
  std::snprintf(line, sizeof line,
                "{\"title\": \"%s\", \"price\": %s, \"bids\": %d, \"itemNumber\": %lld, \"minutesLeft\": %d, "
                "\"endDate\": %d, \"feedback\": %d, \"change\": \"%s\"}%s",
                item.title.c_str(), price.c_str(), item.bids, static_cast<long long>(item.id),
                ExpectedMinutesLeft(FixtureClock(), ends), ExpectedDateNumber(ends), item.rating, change.c_str(),
                ResultLineEnd());
  return line;
}

class SavedSearch : public ::testing::Test {
 protected:
  void SetUp() override {
    ImportFixture(dir_.path(), dir_.File("first.db"), FirstCatalog(), "first");
    ImportFixture(dir_.path(), dir_.File("second.db"), SecondCatalog(), "second");
    store_ = dir_.File("store.db");
  }
  // Serves the catalog with the clock frozen at the fixture's moment.
  void Serve(const std::string& db) {
    site_.reset();
    site_.reset(new SiteProcess(dir_.File(db), FIXTURE_CLOCK));
    ASSERT_GT(site_->port(), 0);
    host_ = site_->hostPort();
  }
  CommandResult Lotquery(std::vector<std::string> args) {
    std::vector<std::string> command = LotqueryCommand();
    args.insert(args.begin(), command.begin(), command.end());
    args.push_back("--store");
    args.push_back(store_);
    return RunProgram(args, {"GAVELRY_SEARCH_HOST=" + host_, "GAVELRY_ITEM_HOST=" + host_,
                             "GAVELRY_LISTINGS_HOST=" + host_});
  }
  TempDir dir_;
  std::string store_;
  std::string host_ = "127.0.0.1:1";
  std::unique_ptr<SiteProcess> site_;
};

TEST_F(SavedSearch, SecondRunMarksWhatChanged) {
  ASSERT_EQ(Lotquery({"save", "teapots", "--hits", "50", "teapot"}).status, 0);
  std::vector<FixtureItem> first = FirstCatalog(), second = SecondCatalog();

  Serve("first.db");
  CommandResult r = Lotquery({"run", "teapots", "--format", "json"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, JsonLine(first[0], "10", "new") + JsonLine(first[1], "20", "new") +
                       JsonLine(first[2], "30", "new") + JsonLine(first[3], "5", "new") +
                       JsonLine(first[4], "8", "new"));

  Serve("second.db");
  r = Lotquery({"run", "teapots", "--format", "json"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, JsonLine(second[0], "10", "same") + JsonLine(second[2], "35.5", "price") +
                       JsonLine(second[3], "12.25", "new") + JsonLine(second[4], "5", "bids") +
                       JsonLine(second[5], "9", "price") + JsonLine(first[1], "20", "gone"));

  // Nothing new since: --new-only prints nothing at all, on either output, so cron mails nothing.
  r = Lotquery({"run", "teapots", "--new-only"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "");
}

TEST_F(SavedSearch, FailedRunKeepsTheBaseline) {
  ASSERT_EQ(Lotquery({"save", "teapots", "teapot"}).status, 0);
  Serve("first.db");
  ASSERT_EQ(Lotquery({"run", "teapots"}).status, 0);

  // The site is down: the run fails as a search does, says so, and is recorded as failed.
  site_.reset();
  host_ = "127.0.0.1:1";
  CommandResult r = Lotquery({"run", "teapots", "--format", "tsv", "--new-only"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_NE(r.err.find("COULD NOT CONNECT TO THE SERVER"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("stays the baseline"), std::string::npos) << r.err;

  // The next run is compared with the run before the failure: nothing changed.
  Serve("first.db");
  r = Lotquery({"run", "teapots", "--format", "tsv"});
  EXPECT_EQ(r.status, 0) << r.err;
  std::string changes;
  for (size_t at = r.out.find('\n'); at != std::string::npos && at + 1 < r.out.size(); at = r.out.find('\n', at + 1)) {
    size_t end = r.out.find('\n', at + 1);
    std::string line = r.out.substr(at + 1, end - at - 1);
    if (!line.empty() && line.back() == '\r') line.pop_back();  // lotquery.exe ends its lines in CRLF
    changes += line.substr(line.rfind('\t') + 1) + " ";
  }
  EXPECT_EQ(changes, "same same same same same ");

  // history: three runs, the failure with the engine's own words; the items of the two good runs.
  r = Lotquery({"history", "teapots"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("failed"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("COULD NOT CONNECT TO THE SERVER"), std::string::npos) << r.out;
  r = Lotquery({"history", "teapots", "--format", "csv"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out.substr(0, r.out.find('\n') + 1),
            "run,seenAt,itemNumber,title,price,bids,minutesLeft,endDate,feedback,change\r\n");
  int lines = 0;
  for (char c : r.out) lines += c == '\n' ? 1 : 0;
  EXPECT_EQ(lines, 1 + 5 + 5) << r.out;
  EXPECT_NE(r.out.find("\n1,"), std::string::npos);
  EXPECT_NE(r.out.find("\n3,"), std::string::npos);
  EXPECT_EQ(r.out.find("\n2,"), std::string::npos) << "a failed run has no items";
}

TEST_F(SavedSearch, HealthOnARun) {
  ASSERT_EQ(Lotquery({"save", "teapots", "teapot"}).status, 0);
  Serve("first.db");
  CommandResult r = Lotquery({"run", "teapots", "--health", "--new-only"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("health: item 102: markers 9/9, fields 6/6\n"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("health: 5 item pages read\n"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("health: feedback 5/5\n"), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("may have changed"), std::string::npos) << r.err;
}

TEST(SearchHealth, PagesOfThe2001DataReadWhole) {
  // The site's pages of real auctions: every field read on every page, but the feedback of sellers
  // whose rating is negative (the walk reads no digit after ">(" there and leaves 0). The keyword
  // is chosen from the data: the most common title word of six letters or more among open
  // auctions that matches between 20 and 150 of them.
  const int64_t now = 1008806401;  // 2001-12-20 00:00:01
  std::vector<CatalogRow> rows = ReadCatalogRows(Catalog2001());
  ASSERT_EQ(rows.size(), 15000u);
  std::map<std::string, std::vector<const CatalogRow*>> matches;
  for (const CatalogRow& r : rows) {
    if (r.started > now || now >= r.ends) continue;
    for (const std::string& w : TitleWords(r.title)) {
      if (w.size() >= 6) matches[w].push_back(&r);
    }
  }
  std::string keyword;
  for (const auto& entry : matches) {
    size_t n = entry.second.size();
    if (n >= 20 && n <= 150 && (keyword.empty() || n > matches[keyword].size())) keyword = entry.first;
  }
  ASSERT_FALSE(keyword.empty());
  int pages = static_cast<int>(matches[keyword].size()), rated = 0;
  for (const CatalogRow* r : matches[keyword]) rated += r->rating >= 0 ? 1 : 0;

  SiteProcess site(Catalog2001(), CLOCK_2001);
  ASSERT_GT(site.port(), 0);
  std::string host = site.hostPort();
  std::vector<std::string> command = LotqueryCommand();
  command.insert(command.end(), {"--health", "--hits", "500", "--format", "tsv", keyword});
  CommandResult r = RunProgram(command,
                               {"GAVELRY_SEARCH_HOST=" + host, "GAVELRY_ITEM_HOST=" + host,
                                "GAVELRY_LISTINGS_HOST=" + host});
  EXPECT_EQ(r.status, 0) << r.err;
  std::string n = std::to_string(pages);
  EXPECT_NE(r.err.find("health: " + n + " item pages read\n"), std::string::npos) << keyword << "\n" << r.err;
  for (const char* field : {"title", "price", "bids", "minutesLeft", "endDate"}) {
    EXPECT_NE(r.err.find(std::string("health: ") + field + " " + n + "/" + n + "\n"), std::string::npos) << field;
  }
  EXPECT_NE(r.err.find("health: feedback " + std::to_string(rated) + "/" + n + "\n"), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("may have changed"), std::string::npos) << r.err;
}

}  // namespace
