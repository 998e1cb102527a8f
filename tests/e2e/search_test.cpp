// lotquery against lotsite on the 2001 data: a keyword search and a category listing, every value
// checked against what this test computes from the catalog's rows on its own (word matching,
// open auctions, order, time left), not through the site's queries.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <sstream>

#include "catalog_rows.h"
#include "fixture_catalog.h"
#include "site_harness.h"

namespace {

const int64_t NOW_2001 = 1008806401;  // 2001-12-20 00:00:01

bool LotquerySearches() {
  CommandResult help = RunProgram({LOTQUERY_BIN, "--help"});
  return help.out.find("--listing") != std::string::npos || help.err.find("--listing") != std::string::npos;
}

bool Open(const CatalogRow& r) { return r.started <= NOW_2001 && NOW_2001 < r.ends; }

bool EndOrder(const CatalogRow& a, const CatalogRow& b) { return a.ends != b.ends ? a.ends < b.ends : a.id < b.id; }

// The tsv lines lotquery should print for these items, in this order.
std::string ExpectedTsv(const std::vector<CatalogRow>& rows) {
  std::string out = "itemNumber\ttitle\tprice\tbids\tminutesLeft\tendDate\tfeedback\n";
  char line[1024];
  for (const CatalogRow& r : rows) {
    float price = static_cast<float>(static_cast<double>(r.priceCents) / 100.0);
    std::snprintf(line, sizeof line, "%lld\t%s\t%.2f\t%d\t%d\t%d\t%d\n", static_cast<long long>(r.id), r.title.c_str(),
                  static_cast<double>(price), r.bids, ExpectedMinutesLeft(NOW_2001, r.ends),
                  ExpectedDateNumber(r.ends), std::max(0, r.rating));
    out += line;
  }
  return out;
}

class LotqueryEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    // A changed help text must not turn these tests off.
    ASSERT_TRUE(LotquerySearches()) << LOTQUERY_BIN << " --help no longer names --listing: these tests cannot run";
    rows_ = ReadCatalogRows(Catalog2001());
    ASSERT_EQ(rows_.size(), 15000u);
    site_.reset(new SiteProcess(Catalog2001(), CLOCK_2001));
    ASSERT_GT(site_->port(), 0);
  }
  CommandResult Lotquery(std::vector<std::string> args) {
    args.insert(args.begin(), LOTQUERY_BIN);
    std::string host = site_->hostPort();
    return RunProgram(args, {"GAVELRY_SEARCH_HOST=" + host, "GAVELRY_ITEM_HOST=" + host,
                             "GAVELRY_LISTINGS_HOST=" + host});
  }
  std::vector<CatalogRow> rows_;
  std::unique_ptr<SiteProcess> site_;
};

TEST_F(LotqueryEndToEnd, KeywordSearchOfThe2001Data) {
  // The keyword: the most common title word of six letters or more among open auctions that
  // matches between 20 and 150 of them (chosen from the data, so that nothing of it is written here).
  std::map<std::string, int> counts;
  for (const CatalogRow& r : rows_) {
    if (!Open(r)) continue;
    for (const std::string& w : TitleWords(r.title)) {
      if (w.size() >= 6) ++counts[w];
    }
  }
  std::string keyword;
  int best = 0;
  for (const auto& entry : counts) {
    if (entry.second >= 20 && entry.second <= 150 && entry.second > best) keyword = entry.first, best = entry.second;
  }
  ASSERT_FALSE(keyword.empty());
  std::vector<CatalogRow> expected;
  for (const CatalogRow& r : rows_) {
    if (Open(r) && TitleWords(r.title).count(keyword) != 0) expected.push_back(r);
  }
  std::sort(expected.begin(), expected.end(), EndOrder);
  std::string upper = keyword;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  CommandResult r = Lotquery({"--format", "tsv", "--hits", "500", upper});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, ExpectedTsv(expected)) << "keyword " << keyword;

  // With filters: lotquery drops items by price and seller rating after fetching them.
  std::vector<CatalogRow> filtered;
  for (const CatalogRow& row : expected) {
    if (row.priceCents <= 2000 && std::max(0, row.rating) >= 50) filtered.push_back(row);
  }
  r = Lotquery({"--format", "tsv", "--hits", "500", "--max-price", "20", "--min-feedback", "50", keyword});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, ExpectedTsv(filtered));
}

TEST_F(LotqueryEndToEnd, CategoryListingOfThe2001Data) {
  // A category with more open items than one listing page holds, read from the category file.
  CommandResult cats = RunLotsite({"categories", "--db", Catalog2001()});
  ASSERT_EQ(cats.status, 0);
  std::map<int64_t, CatalogRow> byId;
  for (const CatalogRow& r : rows_) byId[r.id] = r;
  std::istringstream lines(cats.out);
  std::string name;
  long long number;
  std::vector<CatalogRow> expected;
  while (lines >> name >> number) {
    std::vector<CatalogRow> open;
    for (int64_t id : ItemsOfCategory(Catalog2001(), number)) {
      if (Open(byId[id])) open.push_back(byId[id]);
    }
    if (open.size() > 60 && open.size() < 200) {
      expected = open;
      break;
    }
  }
  ASSERT_FALSE(expected.empty());
  std::sort(expected.begin(), expected.end(), EndOrder);
  CommandResult r = Lotquery({"--format", "tsv", "--hits", "500", "--listing", "list", "--category",
                              std::to_string(number)});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, ExpectedTsv(expected)) << "category " << name;
}

// A keyword typed in UTF-8 reaches the site in Windows-1252, where the site keeps its titles:
// "café" finds "Café Vase" and not the "Cafe" without its accent.
TEST(LotqueryOnAFixture, Utf8KeywordFindsItsWindows1252Title) {
  TempDir dir;
  ImportFixture(dir.path(), dir.File("cafe.db"),
                {{31, "Caf\xC3\xA9 Vase", {"Pottery"}, "$12.00"},
                 {32, "Cafe table", {"Furniture"}, "$40.00"},
                 {33, "Blue vase", {"Pottery"}, "$5.00"}});
  SiteProcess site(dir.File("cafe.db"), FIXTURE_CLOCK);
  ASSERT_GT(site.port(), 0);
  std::string host = site.hostPort();
  CommandResult r = RunProgram({LOTQUERY_BIN, "--format", "tsv", "caf\xC3\xA9"},
                               {"GAVELRY_SEARCH_HOST=" + host, "GAVELRY_ITEM_HOST=" + host, "GAVELRY_LISTINGS_HOST=" + host});
  EXPECT_EQ(r.status, 0) << r.err;
  std::istringstream lines(r.out);
  std::string header, row, rest;
  std::getline(lines, header);
  std::getline(lines, row);
  std::getline(lines, rest);
  EXPECT_EQ(row.substr(0, row.find('\t', 3)), "31\tCaf\xC3\xA9 Vase") << r.out;
  EXPECT_EQ(rest, "") << r.out;
}

}  // namespace
