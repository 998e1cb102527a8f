// The lotsite command line: usage and exit codes, import (replace, Windows-1252, bad input) and
// the category file.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "catalog_rows.h"
#include "fixture_catalog.h"
#include "cli/launch.h"
#include "site_harness.h"

namespace {

TEST(CommandLine, BadUsageExitsWith2AndFailuresWith1) {
  TempDir dir;
  struct Case {
    std::vector<std::string> args;
    int status;
  } cases[] = {
      {{}, 2},
      {{"frobnicate"}, 2},
      {{"import", "--db"}, 2},
      {{"import", "x.xml"}, 2},
      {{"import", "--db", dir.File("a.db")}, 2},
      {{"generate", "--db", dir.File("a.db"), "--items", "ten", "--seed", "1"}, 2},
      {{"serve", "--db", dir.File("a.db"), "--listen", "nowhere"}, 2},
      {{"serve", "--db", dir.File("a.db"), "--clock", "yesterday"}, 2},
      {{"serve", "--db", dir.File("a.db"), "--clock", "2001-02-29 00:00:00"}, 2},
      {{"serve", "--db", dir.File("a.db"), "--clock", "2001-04-31 12:00:00"}, 2},
      {{"serve", "--db", dir.File("a.db"), "--clock", "2001-12-20 24:00:00"}, 2},
      {{"generate", "--db", dir.File("a.db"), "--items", "1", "--seed", "1", "--clock", "2001-02-30 00:00:00"}, 2},
      {{"serve", "--db", dir.File("a.db"), "--bogus", "1"}, 2},
      {{"serve", "--db", dir.File("a.db"), "--threads", "0"}, 2},
      {{"serve", "--db", dir.File("a.db"), "--threads", "257"}, 2},
      {{"serve", "--db", dir.File("a.db"), "--threads", "100000"}, 2},
      {{"serve", "--db", dir.File("a.db"), "--request-timeout", "0"}, 2},
      {{"serve", "--db", dir.File("a.db"), "--request-timeout", "1.5s"}, 2},
      {{"serve", "--db", dir.File("a.db"), "--request-timeout", "0.0001"}, 2},
      {{"categories", "--db", dir.File("missing.db")}, 1},
      {{"serve", "--db", dir.File("missing.db"), "--listen", "127.0.0.1:0"}, 1},
      {{"import", "--db", dir.File("a.db"), dir.File("missing.xml")}, 1},
  };
  for (const Case& c : cases) {
    CommandResult r = RunLotsite(c.args);
    std::string shown;
    for (const std::string& a : c.args) shown += a + " ";
    EXPECT_EQ(r.status, c.status) << shown << r.err;
    EXPECT_FALSE(r.err.empty()) << shown;
  }
  CommandResult threads = RunLotsite({"serve", "--db", dir.File("a.db"), "--threads", "100000"});
  EXPECT_NE(threads.err.find("--threads wants a number from 1 to 256"), std::string::npos) << threads.err;
  for (const char* command : {"import", "generate", "categories", "serve"}) {
    CommandResult r = RunLotsite({command, "--help"});
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find(std::string("lotsite ") + command), std::string::npos);
  }
}

// Only lotsite.exe started with nothing, in a console window of its own (Explorer's double-click),
// serves without a command; a command prompt shares its console, a script or Linux has none.
TEST(CommandLine, OnlyADoubleClickServesWithoutACommand) {
  struct Case {
    size_t arguments;
    unsigned consoleProcesses;
    bool serves;
  } cases[] = {
      {0, 1, true},   // double-clicked in Explorer
      {0, 2, false},  // typed in a command prompt
      {0, 3, false},  // a prompt started from another console program
      {0, 0, false},  // Linux, or no console (pipes and files only)
      {1, 1, false},  // a shortcut with arguments: the command line as given
      {2, 1, false},
      {1, 2, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StartedByDoubleClick(c.arguments, c.consoleProcesses), c.serves)
        << c.arguments << " arguments, " << c.consoleProcesses << " processes on the console";
  }
  EXPECT_EQ(ConsoleProcesses(), 0u);  // never a double-click on Linux
}

TEST(CommandLine, MalformedAuctionFileFailsWithItsLine) {
  TempDir dir;
  std::ofstream(dir.File("bad.xml")) << "<Items>\n<Item ItemID=\"5\"><Name>x</Name>\n</Items>\n";
  CommandResult r = RunLotsite({"import", "--db", dir.File("a.db"), dir.File("bad.xml")});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("bad.xml:3"), std::string::npos) << r.err;
}

// Files that are no auction files, and items beyond the catalog's bounds: exit 1, a message that
// names the file (and the item) and the reason, and nothing of that import stored.
TEST(CommandLine, ImportRefusesWhatTheCatalogCannotHold) {
  TempDir dir;
  std::string deep;
  for (int i = 0; i < 5000; ++i) deep += "<Category>c" + std::to_string(i) + "</Category>";
  auto item = [](const std::string& inside, const std::string& seller = "<Seller UserID=\"u\" Rating=\"5\"/>") {
    return "<Items><Item ItemID=\"5\"><Name>n</Name>" + inside + seller + "</Item></Items>\n";
  };
  struct Case {
    const char* name;
    std::string text;
    std::vector<std::string> said;
  } cases[] = {
      {"html.xml", "<html><body>not auctions</body></html>\n", {"html.xml", "root element is <html>"}},
      {"deep.xml", item(deep), {"deep.xml", "item 5", "nested categories"}},
      {"bids.xml", item("<Number_of_Bids>99999999999999999999</Number_of_Bids>"), {"bids.xml", "item 5", "bids"}},
      {"minus.xml", item("<Number_of_Bids>-1</Number_of_Bids>"), {"minus.xml", "item 5", "bids"}},
      {"rating.xml", item("", "<Seller UserID=\"u\" Rating=\"-99999999999\"/>"), {"rating.xml", "item 5", "rating"}},
      {"empty.xml", "", {"empty.xml", "no element found"}},
      {"entities.xml",
       "<!DOCTYPE Items [<!ENTITY a \"aaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;\">]>\n" + item("<Description>&b;</Description>"),
       {"entities.xml:1", "entity declarations are not accepted (a)"}},
      // Each field past its limit, which real auctions are far from; the item and the field named.
      {"title.xml", item("<Name>" + std::string(1025, 't') + "</Name>"), {"title.xml", "item 5", "Name is longer than 1024 bytes"}},
      {"description.xml", item("<Description>" + std::string(65537, 'd') + "</Description>"),
       {"description.xml", "item 5", "Description is longer than 65536 bytes"}},
      {"category.xml", item("<Category>" + std::string(257, 'c') + "</Category>"), {"item 5", "Category is longer than 256"}},
      {"location.xml", item("<Location>" + std::string(257, 'l') + "</Location>"), {"item 5", "Location is longer than 256"}},
      {"country.xml", item("<Country>" + std::string(257, 'c') + "</Country>"), {"item 5", "Country is longer than 256"}},
      {"amount.xml", item("<Currently>$" + std::string(300, '1') + "</Currently>"), {"item 5", "Currently is longer than 256"}},
      {"seller.xml", item("", "<Seller UserID=\"" + std::string(257, 'u') + "\" Rating=\"5\"/>"),
       {"item 5", "Seller UserID is longer than 256"}},
      {"markup.xml", item("<Bids note=\"" + std::string(2 << 20, 'b') + "\"/>"), {"markup.xml", "item 5", "markup", "longer than"}},
  };
  for (const Case& c : cases) {
    std::ofstream(dir.File(c.name)) << c.text;
    std::string db = dir.File(std::string(c.name) + ".db");
    CommandResult r = RunLotsite({"import", "--db", db, dir.File(c.name)});
    EXPECT_EQ(r.status, 1) << c.name << ": " << r.err;
    for (const std::string& part : c.said) EXPECT_NE(r.err.find(part), std::string::npos) << c.name << ": " << r.err;
    EXPECT_TRUE(ReadCatalogRows(db).empty()) << c.name;
  }
  // At the bounds themselves the items are taken.
  std::string levels;
  for (int i = 0; i < 32; ++i) levels += "<Category>c" + std::to_string(i) + "</Category>";
  std::ofstream(dir.File("edge.xml")) << item(levels + "<Number_of_Bids>2147483647</Number_of_Bids><Name>" +
                                                  std::string(1024, 't') + "</Name><Description>" +
                                                  std::string(65536, 'd') + "</Description>",
                                              "<Seller UserID=\"" + std::string(256, 'u') + "\" Rating=\"-2147483648\"/>");
  CommandResult r = RunLotsite({"import", "--db", dir.File("edge.db"), dir.File("edge.xml")});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "lotsite: imported 1 item from 1 file\n");
  std::vector<CatalogRow> rows = ReadCatalogRows(dir.File("edge.db"));
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].bids, 2147483647);
  EXPECT_EQ(rows[0].rating, -2147483647 - 1);
  EXPECT_EQ(rows[0].title.size(), 1024u);
  EXPECT_EQ(rows[0].description.size(), 65536u);
}

TEST(CommandLine, ImportingAnItemAgainReplacesIt) {
  TempDir dir;
  std::string db = dir.File("a.db");
  ImportFixture(dir.path(), db, {FixtureItem{5, "old title", {"Old", "Place"}, "$1.00"}}, "first");
  ImportFixture(dir.path(), db, {FixtureItem{5, "new title", {"New"}, "$2.00"}}, "second");
  std::vector<CatalogRow> rows = ReadCatalogRows(db);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].title, "new title");
  EXPECT_EQ(rows[0].priceCents, 200);
  SiteProcess site(db, FIXTURE_CLOCK);
  EXPECT_TRUE(HarvestItemNumbers(OneLineRequest(site.port(), "GET /cgi-bin/texis/ebay/results.html?query=old")).empty());
  EXPECT_EQ(HarvestItemNumbers(OneLineRequest(site.port(), "GET /cgi-bin/texis/ebay/results.html?query=new")),
            std::vector<int64_t>{5});
  CommandResult cats = RunLotsite({"categories", "--db", db});
  EXPECT_EQ(cats.out.find("Old"), std::string::npos) << cats.out;  // no longer holds an item
}

TEST(CommandLine, TextIsStoredAsWindows1252) {
  TempDir dir;
  std::string db = dir.File("a.db");
  // e acute, euro sign, left double quote, a CJK character, a C1 control (stored as the
  // unassigned byte of the same value, which reads back as that control).
  ImportFixture(dir.path(), db, {FixtureItem{5, "caf\xC3\xA9 \xE2\x82\xAC \xE2\x80\x9C \xE4\xB8\xAD \xC2\x81", {"X"}, "$1.00"}});
  EXPECT_EQ(ReadCatalogRows(db)[0].title, "caf\xE9 \x80 \x93 ? \x81");
}

TEST(CommandLine, CategoryFileNamesAndStableNumbers) {
  TempDir dir;
  std::vector<FixtureItem> a = {{1, "a", {"Collectibles", "Decorative & Holiday"}, "$1.00"},
                                {2, "b", {"Antiques"}, "$1.00"}};
  std::vector<FixtureItem> b = {{3, "c", {"Collectibles", "Pez"}, "$1.00"}};
  WriteAuctionFile(dir.File("a.xml"), a);
  WriteAuctionFile(dir.File("b.xml"), b);
  ASSERT_EQ(RunLotsite({"import", "--db", dir.File("ab.db"), dir.File("a.xml"), dir.File("b.xml")}).status, 0);
  ASSERT_EQ(RunLotsite({"import", "--db", dir.File("ba.db"), dir.File("b.xml"), dir.File("a.xml")}).status, 0);
  CommandResult ab = RunLotsite({"categories", "--db", dir.File("ab.db")});
  CommandResult ba = RunLotsite({"categories", "--db", dir.File("ba.db")});
  EXPECT_EQ(ab.status, 0);
  EXPECT_EQ(ab.out, ba.out);  // the same catalog gives the same numbers, whatever the import order
  std::vector<std::string> names;
  std::istringstream lines(ab.out);
  std::string line;
  while (std::getline(lines, line)) {
    size_t blank = line.find(' ');
    ASSERT_NE(blank, std::string::npos) << line;
    ASSERT_EQ(line.find(' ', blank + 1), std::string::npos) << line;
    std::string number = line.substr(blank + 1);
    EXPECT_TRUE(number[0] >= '1' && number[0] <= '9') << line;  // no leading zero: not read as octal
    EXPECT_LE(std::stoll(number), 2147483647LL);
    names.push_back(line.substr(0, blank));
  }
  EXPECT_EQ(names, (std::vector<std::string>{"Antiques", "Collectibles", "Collectibles:Decorative_&_Holiday",
                                             "Collectibles:Pez"}));
}

TEST(CommandLine, GenerateIsTheSameForTheSameSeed) {
  TempDir dir;
  auto make = [&](const std::string& name, const char* seed) {
    EXPECT_EQ(RunLotsite({"generate", "--db", dir.File(name), "--items", "300", "--seed", seed, "--clock",
                          "2024-03-10 12:00:00"}).status, 0);
    return ReadCatalogRows(dir.File(name));
  };
  std::vector<CatalogRow> one = make("1.db", "9"), again = make("2.db", "9"), other = make("3.db", "10");
  ASSERT_EQ(one.size(), 300u);
  auto same = [](const std::vector<CatalogRow>& x, const std::vector<CatalogRow>& y) {
    if (x.size() != y.size()) return false;
    for (size_t i = 0; i < x.size(); ++i) {
      if (x[i].id != y[i].id || x[i].title != y[i].title || x[i].priceCents != y[i].priceCents ||
          x[i].ends != y[i].ends || x[i].description != y[i].description) return false;
    }
    return true;
  };
  EXPECT_TRUE(same(one, again));
  EXPECT_FALSE(same(one, other));
  EXPECT_EQ(RunLotsite({"categories", "--db", dir.File("1.db")}).out, RunLotsite({"categories", "--db", dir.File("2.db")}).out);
  int open = 0, ended = 0;
  for (const CatalogRow& r : one) (r.ends > 1710072000 ? open : ended)++;
  EXPECT_GT(open, 150);  // most auctions run at the clock, some have ended
  EXPECT_GT(ended, 10);
}

TEST(CommandLine, VersionIsShown) {
  CommandResult r = RunLotsite({"--version"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, std::string("lotsite ") + GAVELRY_VERSION + "\n");
}

}  // namespace
