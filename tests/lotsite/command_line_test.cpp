// The lotsite command line: usage and exit codes, import (replace, Windows-1252, bad input) and
// the category file.
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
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

// One gzip member holding `content`.
std::string GzipMember(const std::string& content) {
  z_stream z{};
  EXPECT_EQ(deflateInit2(&z, 9, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY), Z_OK);
  std::string out(deflateBound(&z, content.size()), '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(content.data()));
  z.avail_in = static_cast<uInt>(content.size());
  z.next_out = reinterpret_cast<Bytef*>(&out[0]);
  z.avail_out = static_cast<uInt>(out.size());
  EXPECT_EQ(deflate(&z, Z_FINISH), Z_STREAM_END);
  out.resize(z.total_out);
  deflateEnd(&z);
  return out;
}

std::string Repeated(const std::string& text, int times) {
  std::string all;
  all.reserve(text.size() * times);
  for (int i = 0; i < times; ++i) all += text;
  return all;
}

// The catalog's items and categories as one text, to see that a refused import left it as it was.
std::string CatalogText(const std::string& db) {
  std::ostringstream text;
  for (const CatalogRow& r : ReadCatalogRows(db)) {
    text << r.id << '|' << r.title << '|' << r.priceCents << '|' << r.bids << '|' << r.started << '|' << r.ends << '|'
         << r.rating << '|' << r.description << '\n';
  }
  return text.str() + RunLotsite({"categories", "--db", db}).out;
}

// The auction file of one item 5 holding `inside`.
std::string ItemFile(const std::string& inside, const std::string& seller = "<Seller UserID=\"u\" Rating=\"5\"/>") {
  return "<Items><Item ItemID=\"5\"><Name>n</Name>" + inside + seller + "</Item></Items>\n";
}

// Hostile files, files that are no auction files, and items beyond the catalog's bounds, imported
// by the build under test (lotsite.exe under Wine in the Wine step) into a catalog that holds an
// item already: exit 1, one short line that names the file (and the item) and the reason, and the
// catalog as it was.
TEST(CommandLine, ImportRefusesWhatTheCatalogCannotHold) {
  TempDir dir;
  std::string deep;
  for (int i = 0; i < 5000; ++i) deep += "<Category>c" + std::to_string(i) + "</Category>";
  const std::string& item = ItemFile("");
  std::string nested = Repeated("<b>", 1000);
  std::string defaults = "<!DOCTYPE Items [<!ATTLIST Bids";
  for (int i = 0; i < 50; ++i) defaults += " a" + std::to_string(i) + " CDATA \"x\"";
  defaults += ">]>\n<Items><Item ItemID=\"5\"><Name>n</Name><Bids/><Bids/><Bids/></Item></Items>\n";
  std::string gz = GzipMember(item);
  std::string badLength = gz, badSum = gz;
  badLength[badLength.size() - 4] ^= 1;  // the trailer: CRC-32, then the length, each 4 bytes
  badSum[badSum.size() - 8] ^= 1;
  struct Case {
    const char* name;
    std::string text;
    std::vector<std::string> said;
  } cases[] = {
      {"html.xml", "<html><body>not auctions</body></html>\n", {"html.xml", "root element is <html>"}},
      {"deep.xml", ItemFile(deep), {"deep.xml", "item 5", "nested categories"}},
      {"bids.xml", ItemFile("<Number_of_Bids>99999999999999999999</Number_of_Bids>"), {"bids.xml", "item 5", "bids"}},
      {"minus.xml", ItemFile("<Number_of_Bids>-1</Number_of_Bids>"), {"minus.xml", "item 5", "bids"}},
      {"rating.xml", ItemFile("", "<Seller UserID=\"u\" Rating=\"-99999999999\"/>"), {"rating.xml", "item 5", "rating"}},
      {"empty.xml", "", {"empty.xml", "no element found"}},
      {"entities.xml",
       "<!DOCTYPE Items [<!ENTITY a \"aaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;\">]>\n" +
           ItemFile("<Description>&b;</Description>"),
       {"entities.xml:1", "entity declarations are not accepted (a)"}},
      // Each field past its limit, which real auctions are far from; the item and the field named.
      {"title.xml", ItemFile("<Name>" + std::string(1025, 't') + "</Name>"), {"title.xml", "item 5", "Name is longer than 1024 bytes"}},
      {"description.xml", ItemFile("<Description>" + std::string(65537, 'd') + "</Description>"),
       {"description.xml", "item 5", "Description is longer than 65536 bytes"}},
      {"category.xml", ItemFile("<Category>" + std::string(257, 'c') + "</Category>"), {"item 5", "Category is longer than 256"}},
      {"location.xml", ItemFile("<Location>" + std::string(257, 'l') + "</Location>"), {"item 5", "Location is longer than 256"}},
      {"country.xml", ItemFile("<Country>" + std::string(257, 'c') + "</Country>"), {"item 5", "Country is longer than 256"}},
      {"amount.xml", ItemFile("<Currently>$" + std::string(300, '1') + "</Currently>"), {"item 5", "Currently is longer than 256"}},
      {"seller.xml", ItemFile("", "<Seller UserID=\"" + std::string(257, 'u') + "\" Rating=\"5\"/>"),
       {"item 5", "Seller UserID is longer than 256"}},
      {"markup.xml", ItemFile("<Bids note=\"" + std::string(2 << 20, 'b') + "\"/>"), {"markup.xml", "item 5", "markup", "longer than"}},
      // Unclosed elements, inside an item and outside one; 30 million of them in 88 KB of gzip.
      {"nested.xml", ItemFile("<Bids>\n" + nested), {"nested.xml:2: item 5: elements nested deeper than 64"}},
      {"nested-outside.xml", "<Items>\n\n" + nested, {"nested-outside.xml:3: elements nested deeper than 64"}},
      {"unclosed.xml.gz", GzipMember("<Items>" + Repeated("<b>", 30000000)), {"unclosed.xml.gz:1: elements nested deeper than 64"}},
      // Every declaration of an internal DTD subset, default attributes first (each multiplies
      // every element it names).
      {"defaults.xml", defaults, {"defaults.xml:1: attribute list declarations are not accepted (Bids)"}},
      {"element.xml", "<!DOCTYPE Items [<!ELEMENT Items ANY>]>\n" + item, {"element.xml:1: element declarations are not accepted (Items)"}},
      {"notation.xml", "<!DOCTYPE Items [<!NOTATION gif SYSTEM \"gif\">]>\n" + item,
       {"notation.xml:1: notation declarations are not accepted (gif)"}},
      {"parameter.xml", "<!DOCTYPE Items [<!ENTITY % p \"<!ATTLIST Item x CDATA 'y'>\"> %p;]>\n" + item,
       {"parameter.xml:1: entity declarations are not accepted (p)"}},
      // Malformed UTF-8 in element and attribute names.
      {"utf8-db25.xml", ItemFile(std::string("<N\xdb\x25/>")), {"utf8-db25.xml:1: not well-formed (invalid token)"}},
      {"utf8-e0a43c.xml", ItemFile(std::string("<N\xe0\xa4\x3c/>")), {"utf8-e0a43c.xml:1: not well-formed (invalid token)"}},
      {"utf8-db00.xml", ItemFile(std::string("<N\xdb\x00/>", 5)), {"utf8-db00.xml:1: not well-formed (invalid token)"}},
      {"utf8-attribute.xml", ItemFile(std::string("<Bids n\xdb\x25=\"1\"/>")),
       {"utf8-attribute.xml:1: not well-formed (invalid token)"}},
      // Outside text in a message: cut short, its control characters escaped.
      {"long-id.xml", "<Items><Item ItemID=\"" + std::string(900000, '9') + "\"/></Items>\n",
       {"long-id.xml:1: item without a valid ItemID (" + std::string(40, '9') + "... (900000 bytes))"}},
      {"cr-id.xml", "<Items><Item ItemID=\"1&#13;lotsite: imported 5 items&#x9B;\\\"/></Items>\n",
       {"cr-id.xml:1: item without a valid ItemID (1\\rlotsite: imported 5 items\\u009b\\\\)"}},
      {"amount-text.xml", ItemFile("<Currently>$1&#9;&#x85;x</Currently>"), {"item 5: bad amount $1\\t\\u0085x"}},
      // gzip cut short, mended badly or followed by other bytes.
      {"no-trailer.xml.gz", gz.substr(0, gz.size() - 8), {"no-trailer.xml.gz: truncated gzip file"}},
      {"half-trailer.xml.gz", gz.substr(0, gz.size() - 3), {"half-trailer.xml.gz: truncated gzip file"}},
      {"cut.xml.gz", gz.substr(0, gz.size() / 2), {"cut.xml.gz: truncated gzip file"}},
      {"bad-length.xml.gz", badLength, {"bad-length.xml.gz: truncated gzip file"}},
      {"bad-checksum.xml.gz", badSum, {"bad-checksum.xml.gz: damaged gzip file: its checksum does not match"}},
      {"trailing.xml.gz", gz + "garbage", {"trailing.xml.gz: bytes after the end of the gzip data"}},
      {"trailing-byte.xml.gz", gz + std::string(1, '\x1f'), {"trailing-byte.xml.gz: bytes after the end of the gzip data"}},
      {"bad-member.xml.gz", gz + GzipMember("").substr(0, 12), {"bad-member.xml.gz: truncated gzip file"}},
  };
  std::string db = dir.File("a.db");
  ImportFixture(dir.path(), db, {FixtureItem{7, "Brass lamp", {"Lamps"}, "$12.50"}});
  const std::string before = CatalogText(db);
  for (const Case& c : cases) {
    std::ofstream(dir.File(c.name), std::ios::binary) << c.text;
    CommandResult r = RunLotsiteUnderTest({"import", "--db", db, dir.File(c.name)});
    EXPECT_EQ(r.status, 1) << c.name << ": " << r.err;
    for (const std::string& part : c.said) EXPECT_NE(r.err.find(part), std::string::npos) << c.name << ": " << r.err;
    // One short line (CRLF from lotsite.exe), whatever the file holds.
    std::string line = r.err.substr(0, r.err.find_last_not_of("\r\n") + 1);
    EXPECT_EQ(r.err.substr(line.size()), WindowsSiteUnderTest().empty() ? "\n" : "\r\n") << c.name;
    EXPECT_LT(line.size(), 300u) << c.name;
    EXPECT_TRUE(std::none_of(line.begin(), line.end(), [](char ch) { return static_cast<unsigned char>(ch) < 0x20; }))
        << c.name << ": " << r.err;
    EXPECT_EQ(CatalogText(db), before) << c.name;
  }
  // At the bounds themselves the items are taken: elements 64 deep too, and a file of two gzip
  // members.
  std::string levels, nesting;
  for (int i = 0; i < 32; ++i) levels += "<Category>c" + std::to_string(i) + "</Category>";
  for (int i = 3; i <= 64; ++i) nesting = "<b>" + nesting + "</b>";  // <Items> 1, <Item> 2, then these
  std::ofstream(dir.File("edge.xml")) << ItemFile(levels + "<Number_of_Bids>2147483647</Number_of_Bids><Name>" +
                                                      std::string(1024, 't') + "</Name><Description>" +
                                                      std::string(65536, 'd') + "</Description>" + nesting,
                                                  "<Seller UserID=\"" + std::string(256, 'u') + "\" Rating=\"-2147483648\"/>");
  CommandResult r = RunLotsiteUnderTest({"import", "--db", dir.File("edge.db"), dir.File("edge.xml")});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("lotsite: imported 1 item from 1 file"), std::string::npos) << r.err;
  std::vector<CatalogRow> rows = ReadCatalogRows(dir.File("edge.db"));
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].bids, 2147483647);
  EXPECT_EQ(rows[0].rating, -2147483647 - 1);
  EXPECT_EQ(rows[0].title.size(), 1024u);
  EXPECT_EQ(rows[0].description.size(), 65536u);
  std::ofstream(dir.File("members.xml.gz"), std::ios::binary)
      << GzipMember("<Items><Item ItemID=\"5\"><Name>first</Name></Item>") + GzipMember("") +
             GzipMember("<Item ItemID=\"6\"><Name>second</Name></Item></Items>\n");
  r = RunLotsiteUnderTest({"import", "--db", dir.File("members.db"), dir.File("members.xml.gz")});
  ASSERT_EQ(r.status, 0) << r.err;
  rows = ReadCatalogRows(dir.File("members.db"));
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[1].title, "second");
}

// The DTD an auction file names is never read: what it would declare (here a seller's rating)
// does not reach the catalog.
TEST(CommandLine, ImportNeverReadsTheNamedDtd) {
  TempDir dir;
  std::ofstream(dir.File("items.dtd")) << "<!ATTLIST Seller Rating CDATA \"99\">\n<!ENTITY e \"declared\">\n";
  std::ofstream(dir.File("a.xml")) << "<?xml version=\"1.0\"?>\n<!DOCTYPE Items SYSTEM \"items.dtd\">\n"
                                   << ItemFile("", "<Seller UserID=\"u\"/>");
  CommandResult r = RunLotsiteUnderTest({"import", "--db", dir.File("a.db"), dir.File("a.xml")});
  ASSERT_EQ(r.status, 0) << r.err;
  std::vector<CatalogRow> rows = ReadCatalogRows(dir.File("a.db"));
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].rating, 0);
}

// A file of over 2 GiB once unpacked (whitespace between two items, in gzip members of 1 MiB
// each, 4 MB on disk) imports whole, the items after the first 2 GiB as those before.
TEST(CommandLine, ImportsAFileOfOver2GiB) {
  TempDir dir;
  std::string spaces = GzipMember(std::string(1 << 20, ' '));
  {
    std::ofstream file(dir.File("big.xml.gz"), std::ios::binary);
    file << GzipMember("<Items>\n<Item ItemID=\"5\"><Name>before</Name></Item>\n");
    for (int i = 0; i < 2048 + 16; ++i) file << spaces;
    file << GzipMember("<Item ItemID=\"6\"><Name>after</Name></Item>\n</Items>\n");
  }
  CommandResult r = RunLotsiteUnderTest({"import", "--db", dir.File("a.db"), dir.File("big.xml.gz")});
  ASSERT_EQ(r.status, 0) << r.err;
  std::vector<CatalogRow> rows = ReadCatalogRows(dir.File("a.db"));
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].title, "before");
  EXPECT_EQ(rows[1].title, "after");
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
