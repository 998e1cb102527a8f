// How `lotsite serve` starts: the catalog of the working folder and the clock it carries
// (import --clock) when no options say otherwise, explicit options winning, and a port that is
// taken named with one to try instead.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <regex>

#include "fixture_catalog.h"
#include "site_harness.h"

namespace {

const char ITEM_LINE[] = "GET /aw-cgi/eBayISAPI.dll?ViewItem&item=7\n";

std::string WithoutCarriageReturns(std::string text) {
  text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
  return text;
}

std::string Ask(uint16_t port, const std::string& request) {
  Client client(port);
  EXPECT_TRUE(client.connected());
  client.Send(request);
  return client.ReadToClose(5000);
}

class ServeStart : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteAuctionFile(dir_.File("a.xml"), {FixtureItem{7, "Brass lamp", {"Lamps"}, "$12.50"}});
  }
  // catalog.db in the folder, imported with `import_args` added.
  void Import(const std::vector<std::string>& importArgs) {
    std::vector<std::string> args = {"import", "--db", dir_.File("catalog.db")};
    args.insert(args.end(), importArgs.begin(), importArgs.end());
    args.push_back(dir_.File("a.xml"));
    CommandResult r = RunLotsite(args);
    ASSERT_EQ(r.status, 0) << r.err;
  }
  std::string PeopleLine(const SiteProcess& site) {
    std::string said = WithoutCarriageReturns(site.said());
    return said.substr(said.find('\n') + 1);
  }

  TempDir dir_;
};

TEST_F(ServeStart, TheFoldersCatalogOnTheClockItCarries) {
  Import({"--clock", FIXTURE_CLOCK});
  SiteProcess site(SiteBuild::UNDER_TEST, dir_.path(), {"--listen", "127.0.0.1:0"});
  ASSERT_GT(site.port(), 0);
  EXPECT_EQ(PeopleLine(site), "serving catalog.db at http://" + site.hostPort() +
                                  "/ on the catalog's clock, frozen at 2001-12-20 00:00:01; Ctrl-C stops it\n");
  SiteProcess told(dir_.File("catalog.db"), FIXTURE_CLOCK);
  EXPECT_EQ(Ask(site.port(), ITEM_LINE), Ask(told.port(), ITEM_LINE));
}

TEST_F(ServeStart, ExplicitClockAndCatalogWin) {
  Import({"--clock", FIXTURE_CLOCK});
  std::rename(dir_.File("catalog.db").c_str(), dir_.File("other.db").c_str());
  SiteProcess site(SiteBuild::UNDER_TEST, dir_.path(),
                   {"--db", "other.db", "--listen", "127.0.0.1:0", "--clock", "2001-12-20 12:00:00"});
  ASSERT_GT(site.port(), 0);
  EXPECT_EQ(PeopleLine(site), "serving other.db at http://" + site.hostPort() +
                                  "/ on the clock frozen at 2001-12-20 12:00:00; Ctrl-C stops it\n");
  SiteProcess told(dir_.File("other.db"), "2001-12-20 12:00:00");
  SiteProcess carried(dir_.File("other.db"), FIXTURE_CLOCK);
  std::string page = Ask(site.port(), ITEM_LINE);
  EXPECT_EQ(page, Ask(told.port(), ITEM_LINE));
  EXPECT_NE(page, Ask(carried.port(), ITEM_LINE));  // the time left differs by 12 hours
}

TEST_F(ServeStart, ACatalogWithoutAClockFollowsTheRealClock) {
  Import({});
  SiteProcess site(SiteBuild::UNDER_TEST, dir_.path(), {"--listen", "127.0.0.1:0"});
  EXPECT_EQ(PeopleLine(site), "serving catalog.db at http://" + site.hostPort() + "/ on the real clock; Ctrl-C stops it\n");
}

TEST_F(ServeStart, ImportRefusesAClockThatDoesNotExist) {
  CommandResult r = RunLotsite({"import", "--db", dir_.File("catalog.db"), "--clock", "2001-02-29 00:00:00", dir_.File("a.xml")});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("--clock wants a moment that exists"), std::string::npos) << r.err;
}

// Another program's port: one line that names a free port to try, exit 1, nothing served.
TEST_F(ServeStart, TakenPortNamesAFreeOneToTry) {
  Import({});
  HeldPort holder;
  ASSERT_TRUE(holder.held());
  const std::string& taken = holder.address();
  CommandResult r = RunLotsite({"serve", "--db", dir_.File("catalog.db"), "--listen", taken});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_TRUE(std::regex_match(r.err, std::regex("lotsite: cannot listen on " + taken +
                                                 ": another program uses port [0-9]+; try another port, for example "
                                                 "--listen 127\\.0\\.0\\.1:80[89][0-9]\n")))
      << r.err;
}

// Two reasons not to serve at once: the catalog cannot be read and the port is taken. The catalog
// is named, and the port not tried: it is the reason the user can act on.
TEST_F(ServeStart, AnUnreadableCatalogIsNamedBeforeATakenPort) {
  HeldPort holder;
  ASSERT_TRUE(holder.held());
  std::ofstream(dir_.File("notes.db")) << "a text file where the catalog should be, long enough for a header\n";
  struct Case {
    std::string db, said;
  } cases[] = {
      {dir_.File("missing.db"), "lotsite: cannot open catalog " + dir_.File("missing.db") + ": "},
      {dir_.File("notes.db"), "lotsite: " + dir_.File("notes.db") + " is not a lotsite catalog: "},
  };
  for (const Case& c : cases) {
    CommandResult r = RunLotsite({"serve", "--db", c.db, "--listen", holder.address()});
    EXPECT_EQ(r.status, 1) << c.db;
    EXPECT_EQ(r.out, "") << c.db;
    EXPECT_EQ(r.err.rfind(c.said, 0), 0u) << r.err;
    EXPECT_EQ(r.err.find("listen"), std::string::npos) << r.err;
  }
}

}  // namespace
