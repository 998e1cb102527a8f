// Pages that cannot lie and a site a browser user can walk: echoed text never plants items or
// control bytes, every link leads to a page, next-page links only before more items, proper 404s,
// the bid form's answer, empty searches that say so, and the access log beside the request log.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "fixture_catalog.h"
#include "site_harness.h"

namespace {

// Walks one server process as its clients would and checks the pages it sends. The suite imports a
// fixture catalog into a temporary directory, starts the server on it and asks the command line
// for the category numbers, which the listing URLs need; the tests then share these three things.
// Where the page itself matters they send a one-line request, whose reply has no headers, and
// where the status matters they send an HTTP request. The last test stops the server to read its
// logs and puts a new one in its place.
const char RESULTS[] = "/cgi-bin/texis/ebay/results.html?";

// Items 7 to 9 carry the awkward names, and the bulk items take 100 to 149 and 200 to 250, so no
// number occurs twice.
std::vector<FixtureItem> Fixture() {
  std::vector<FixtureItem> items = {
      FixtureItem{7, "Brass lamp", {"Lamps&item=77", "Desk"}, "$12.50"},
      FixtureItem{8, "Iron lamp", {"Lamps&item=77"}, "$3.00"},
      FixtureItem{9, "Ended lamp", {"Lamps&item=77"}, "$1.00"},
  };
  // Like the category name, this holds text that looks like an item link, so the seller pages have
  // something dangerous to echo.
  items[0].seller = "s&item=88";
  items[0].bids = 3;
  items[1].seller = "s&item=88";
  // A negative offset ends item 9 before the fixture clock, which is why listing and title search
  // below expect 7 and 8 alone.
  items[2].endOffset = -3600;
  // Exactly one full listing page of fifty, and fifty-one: a next page only for the second.
  for (int i = 0; i < 50; ++i) items.push_back(FixtureItem{100 + i, "fifty item", {"Fifty"}, "$1.00"});
  // With fifty to a page, the second page is left with one item.
  for (int i = 0; i < 51; ++i) items.push_back(FixtureItem{200 + i, "more item", {"More"}, "$1.00"});
  return items;
}

// The state is static because gtest makes a new fixture object for each test, while the import and
// the server start are to happen once.
class Pages : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new TempDir;
    ImportFixture(dir_->path(), dir_->File("p.db"), Fixture());
    site_ = new SiteProcess(dir_->File("p.db"), FIXTURE_CLOCK,
                            {"--log", dir_->File("requests.log"), "--access-log", dir_->File("access.log")});
    // The output is read as pairs parted by white space, so a fixture category name must not
    // contain a blank: it would shift the pairs after it.
    std::istringstream lines(RunLotsite({"categories", "--db", dir_->File("p.db")}).out);
    std::string name, number;
    while (lines >> name >> number) categories_[name] = number;
  }
  static void TearDownTestSuite() {
    // The server goes first, since its database and logs lie in the directory deleted next.
    delete site_;
    delete dir_;
  }
  static uint16_t port() { return site_->port(); }
  // Without an HTTP version in the line the reply is the bare page, so searches and sizes apply to
  // the page alone; a status can't be seen this way.
  static std::string Get(const std::string& target) { return OneLineRequest(port(), "GET " + target); }
  static std::string ListingOf(const std::string& category, int page) {
    // An unknown name makes operator[] insert an empty number, giving "/category/page1.html"
    // instead of an error.
    return "/aw/listings/list/category" + categories_[category] + "/page" + std::to_string(page) + ".html";
  }

  static TempDir* dir_;
  static SiteProcess* site_;
  static std::map<std::string, std::string> categories_;
};

TempDir* Pages::dir_ = nullptr;
SiteProcess* Pages::site_ = nullptr;
std::map<std::string, std::string> Pages::categories_;

bool HoldsControlBytes(const std::string& page) {
  // The bytes must be unsigned: as a signed char, 0xE9 would be negative and count as a control
  // byte.
  for (unsigned char c : page) {
    if ((c < 0x20 && c != '\t' && c != '\n' && c != '\r') || c == 0x7F) return true;
  }
  return false;
}

TEST_F(Pages, EchoedTextPlantsNoItemsAndNoControlBytes) {
  // Guards against a failed category lookup, which would otherwise show up as a puzzling mismatch
  // in the listing case.
  ASSERT_FALSE(categories_["Lamps&item=77"].empty());
  struct Case {
    std::string target;
    std::vector<int64_t> items;  // what the client collects from the page
  } cases[] = {
      {std::string(RESULTS) + "query=Item%26item%3D4242", {}},
      {std::string(RESULTS) + "query=lamp+Item&item=4242", {}},
      {std::string(RESULTS) + "query=lamp%00%01%1b%7f&titleonly=y", {7, 8}},
      {std::string(RESULTS) + "query=%22%3E%3Cb%3EItem%26item%3D5%3C%2Fb%3E", {}},
      {ListingOf("Lamps&item=77", 1), {7, 8}},
      {"/", {}},
      {"/Item&item=5", {}},
      {"/aw-cgi/eBayISAPI.dll?ViewListedItems&userid=s%26item%3D88", {}},
      {"/aw-cgi/eBayISAPI.dll?ViewFeedback&userid=s%26item%3D88", {}},
      {"/aw-cgi/eBayISAPI.dll?ViewBids&item=7", {}},
  };
  for (const Case& c : cases) {
    std::string page = Get(c.target);
    // An echo that came through as "Item&item=4242" would add 4242 to the harvested numbers.
    EXPECT_EQ(HarvestItemNumbers(page), c.items) << c.target;
    EXPECT_FALSE(HoldsControlBytes(page)) << c.target;
    // These characters are in the fourth query once decoded; found raw, they would mean that the
    // echo had closed an attribute and opened a tag.
    EXPECT_EQ(page.find("\"><b>"), std::string::npos) << c.target;
  }
}

// Every href and src of every page reached from the home page answers 200.
TEST_F(Pages, EveryLinkLeadsToAPage) {
  std::regex link("(?:href|src)=\"([^\"]*)\"");
  std::vector<std::string> queue = {"/", ListingOf("Lamps&item=77", 1)};
  std::set<std::string> seen(queue.begin(), queue.end());
  std::set<std::string> kinds;
  // The queue grows during the loop, so its size is read anew and pages are reached by index,
  // which survives a reallocation. The cap of 600 bounds the walk.
  for (size_t i = 0; i < queue.size() && i < 600; ++i) {
    std::string reply = HttpGet(port(), queue[i]);
    EXPECT_EQ(HttpStatus(reply), 200) << queue[i];
    std::string page = HttpBody(reply);
    for (std::sregex_iterator at(page.begin(), page.end(), link), end; at != end; ++at) {
      std::string target = (*at)[1];
      // Attribute values are escaped in the page; sent as they stand, "&amp;item=7" would name a
      // parameter "amp;item".
      for (size_t amp; (amp = target.find("&amp;")) != std::string::npos;) target.replace(amp, 5, "&");
      for (const char* kind : {"ViewItem", "ViewBids", "ViewFeedback", "ViewListedItems", "spacer.gif", "next page"}) {
        if (target.find(kind) != std::string::npos) kinds.insert(kind);
      }
      // A target is queued on its first sighting alone, so pages that link to each other don't
      // keep the walk going.
      if (seen.insert(target).second) queue.push_back(target);
    }
  }
  // Without this a home page with no links at all would pass the walk.
  for (const char* kind : {"ViewItem", "ViewBids", "ViewFeedback", "ViewListedItems", "spacer.gif"}) {
    EXPECT_EQ(kinds.count(kind), 1u) << "no link to " << kind;
  }
  std::string spacer = HttpGet(port(), "/images/spacer.gif");
  EXPECT_NE(spacer.find("Content-Type: image/gif\r\n"), std::string::npos);
  EXPECT_EQ(HttpBody(spacer).compare(0, 6, "GIF89a"), 0);
}

TEST_F(Pages, NextPageLinkOnlyWhenTheNextPageHoldsItems) {
  struct Case {
    std::string target;
    bool next;
  } cases[] = {
      {ListingOf("Fifty", 1), false},
      {ListingOf("More", 1), true},
      {ListingOf("More", 2), false},
      {std::string(RESULTS) + "query=fifty&maxRecordsPerPage=50", false},
      {std::string(RESULTS) + "query=fifty&maxRecordsPerPage=25", true},
      {std::string(RESULTS) + "query=fifty&maxRecordsPerPage=25&skip=25", false},
      {std::string(RESULTS) + "query=fifty&maxRecordsPerPage=25&maxRecordsReturned=25", false},
      {std::string(RESULTS) + "query=fifty&maxRecordsPerPage=20&maxRecordsReturned=30&skip=20", false},
  };
  // In the last case the cap of 30 less the 20 skipped leaves 10 items, fewer than a page, so no
  // link follows although fifty titles match.
  for (const Case& c : cases) {
    EXPECT_EQ(Get(c.target).find(">next page<") != std::string::npos, c.next) << c.target;
  }
  EXPECT_EQ(HarvestItemNumbers(Get(ListingOf("More", 2))).size(), 1u);
}

TEST_F(Pages, PagesThatAreNoneGetA404) {
  // Eighteen nines fit in 64 bits but overflow when multiplied by a page size of fifty; twenty
  // nines don't fit at all.
  std::string listing = "/aw/listings/list/category0/page";
  for (const std::string& target :
       {listing + "0.html", listing + "-1.html", listing + "x.html", listing + "999999999999999999.html",
        listing + "99999999999999999999.html", std::string("/aw/listings/bogus/category0/page1.html"),
        std::string("/aw-cgi/eBayISAPI.dll?ViewItem&item=abc"), std::string("/aw-cgi/eBayISAPI.dll?ViewItem&item=-3"),
        std::string("/aw-cgi/eBayISAPI.dll?ViewItem&item=99999999999999999999"),
        std::string("/aw-cgi/eBayISAPI.dll?ViewItem&item=12345"), std::string("/aw-cgi/eBayISAPI.dll?ViewBids&item=x"),
        std::string("/aw-cgi/eBayISAPI.dll?ViewFeedback&userid=nobody"), std::string("/aw-cgi/eBayISAPI.dll?Bogus"),
        std::string("/nowhere")}) {
    std::string reply = HttpGet(port(), target);
    EXPECT_EQ(HttpStatus(reply), 404) << target;
    EXPECT_NE(HttpBody(reply).find("href=\"/\""), std::string::npos) << target;  // a way back
  }
}

TEST_F(Pages, BidFormAndSellerPagesAnswer) {
  std::string bid = HttpGet(port(), "/aw-cgi/eBayISAPI.dll?MfcISAPICommand=MakeBid&item=7&maxbid=20");
  EXPECT_EQ(HttpStatus(bid), 200);
  EXPECT_NE(bid.find("Bidding is not offered"), std::string::npos);
  // The name must be sent encoded: a raw ampersand would end userid at "s" and start a parameter
  // "item".
  std::string seller = Get("/aw-cgi/eBayISAPI.dll?ViewListedItems&userid=s%26item%3D88");
  EXPECT_NE(seller.find("Brass lamp"), std::string::npos);
  EXPECT_NE(seller.find("Iron lamp"), std::string::npos);
  EXPECT_NE(seller.find("2 items"), std::string::npos);
  EXPECT_NE(Get("/aw-cgi/eBayISAPI.dll?ViewBids&item=7").find("3 bids"), std::string::npos);
  EXPECT_NE(Get("/aw-cgi/eBayISAPI.dll?ViewFeedback&userid=fixture_seller").find("(10)"), std::string::npos);
}

TEST_F(Pages, SearchOfOnlySymbolsIsAnEmptySearchAndSaysSo) {
  std::string symbols = Get(std::string(RESULTS) + "query=%21%40+%23&maxRecordsPerPage=100");
  std::string empty = Get(std::string(RESULTS) + "query=&maxRecordsPerPage=100");
  EXPECT_NE(symbols.find("no word to look for"), std::string::npos);
  EXPECT_EQ(empty.find("no word to look for"), std::string::npos);
  EXPECT_EQ(HarvestItemNumbers(symbols), HarvestItemNumbers(empty));
  // The fixture has 103 open items (2 + 50 + 51), so a page of 100 is full.
  EXPECT_EQ(HarvestItemNumbers(symbols).size(), 100u);
}

TEST_F(Pages, AccessLogBesideTheUnchangedRequestLog) {
  std::string marker = "/aw-cgi/eBayISAPI.dll?ViewItem&item=7&access=" + std::to_string(getpid());
  std::string lamp = Get(marker);
  HttpGet(port(), marker + "&b=1");
  Get("/nowhere-" + std::to_string(getpid()));
  OneLineRequest(port(), "FOO \"" + std::to_string(getpid()));
  site_->Stop();  // the logs are complete
  std::ifstream accessFile(dir_->File("access.log")), requestFile(dir_->File("requests.log"));
  std::stringstream access, requests;
  access << accessFile.rdbuf();
  requests << requestFile.rdbuf();
  std::string stamp = R"(127\.0\.0\.1 - - \[\d\d/[A-Z][a-z]{2}/\d{4}:\d\d:\d\d:\d\d [+-]\d{4}\] )";
  std::string pid = std::to_string(getpid());
  // The marker's "?" and "." are escaped to match literally. The bare page must be logged with its
  // exact size, while the refused "FOO" line, which sent nothing, has "-" for its size and a
  // backslash before its quote.
  for (const std::string& expected :
       {stamp + "\"GET " + std::regex_replace(marker, std::regex(R"([?.])"), R"(\$&)") + "\" 200 " +
            std::to_string(lamp.size()) + "\n",
        stamp + "\"GET .*&b=1 HTTP/1.1\" 200 \\d+\n", stamp + "\"GET /nowhere-" + pid + "\" 404 \\d+\n",
        stamp + "\"FOO \\\\\"" + pid + "\" 400 -\n"}) {
    EXPECT_TRUE(std::regex_search(access.str(), std::regex(expected))) << expected << "\nin\n" << access.str();
  }
  EXPECT_NE(requests.str().find("GET " + marker + "\nGET " + marker + "&b=1 HTTP/1.1\n"), std::string::npos)
      << requests.str();
  // A status here would mean that access log lines had got into the request log.
  EXPECT_EQ(requests.str().find(" 200 "), std::string::npos);
  site_ = new SiteProcess(dir_->File("p.db"), FIXTURE_CLOCK);  // for any test that follows
}

}  // namespace
