// lotsite.exe under Wine against the native lotsite: the same bytes for the same requests on the
// same catalog, its start in a folder with nothing but catalog.db, a port that is taken, Ctrl-C.
// Run by ./run's Wine step with LOTSITE_SERVE_EXE naming the .exe (tests/lotsite/wine_site_test.sh).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "catalog_rows.h"
#include "fixture_catalog.h"
#include "site_harness.h"

namespace {

const char RESULTS[] = "/cgi-bin/texis/ebay/results.html?";

std::string Exe() {
  std::string exe = WindowsSiteUnderTest();
  if (exe.empty()) ADD_FAILURE() << "LOTSITE_SERVE_EXE must name the lotsite.exe to test (tests/lotsite/wine_site_test.sh)";
  return exe;
}

// The pages a browser reaches from the home page and a few listings, the client's searches and
// item pages, and requests the site refuses: the list both builds are asked.
std::vector<std::string> Targets(uint16_t nativePort, const std::string& db) {
  std::vector<std::string> queue = {"/"};
  std::istringstream categories(RunLotsite({"categories", "--db", db}).out);
  std::string name, number;
  for (int i = 0; i < 6 && categories >> name >> number; ++i) {
    for (const char* kind : {"endtoday", "newtoday", "list", "going", "completed"}) {
      queue.push_back("/aw/listings/" + std::string(kind) + "/category" + number + "/page1.html");
    }
  }
  for (const char* query : {"query=lamp", "query=radko&titleonly=y", "query=vintage+glass&maxprice=20",
                            "query=the&skip=100", "query=a+b+c+d&titleonly=n&minprice=5", "query=%22+%3C%3E",
                            "query=zzzznothing", "query="}) {
    queue.push_back(RESULTS + std::string(query));
  }
  std::vector<CatalogRow> rows = ReadCatalogRows(db);
  for (size_t i = 0; i < rows.size(); i += rows.size() / 150 + 1) {
    queue.push_back("/aw-cgi/eBayISAPI.dll?ViewItem&item=" + std::to_string(rows[i].id));
  }
  for (const char* other : {"/nowhere", "/aw-cgi/eBayISAPI.dll?ViewItem&item=1", "/images/spacer.gif",
                            "/aw/listings/list/category1/page1.html", "/aw-cgi/eBayISAPI.dll?Bogus"}) {
    queue.push_back(other);
  }
  // Links of the pages so far, breadth first, up to a bound.
  std::regex link("(?:href|src)=\"([^\"]*)\"");
  std::set<std::string> seen(queue.begin(), queue.end());
  for (size_t i = 0; i < queue.size() && queue.size() < 900; ++i) {
    std::string page = HttpBody(HttpGet(nativePort, queue[i]));
    for (std::sregex_iterator at(page.begin(), page.end(), link), end; at != end; ++at) {
      std::string target = (*at)[1];
      for (size_t amp; (amp = target.find("&amp;")) != std::string::npos;) target.replace(amp, 5, "&");
      if (seen.insert(target).second) queue.push_back(target);
    }
  }
  return queue;
}

// What a client gets for `request` on a fresh connection, up to the close.
std::string Ask(uint16_t port, const std::string& request) {
  Client client(port);
  EXPECT_TRUE(client.connected());
  client.Send(request);
  return client.ReadToClose(10000);
}

TEST(WindowsBuild, ServesTheNativePagesByteForByte) {
  std::string exe = Exe();
  ASSERT_FALSE(exe.empty());
  const std::string& db = Catalog2001();
  SiteProcess native(db, CLOCK_2001, {}, 0, SiteBuild::NATIVE);
  SiteProcess windows(db, CLOCK_2001);
  ASSERT_GT(native.port(), 0);
  ASSERT_GT(windows.port(), 0);
  std::vector<std::string> targets = Targets(native.port(), db);
  ASSERT_GT(targets.size(), 300u);
  int differ = 0;
  for (const std::string& target : targets) {
    // As the window programs ask, and as a browser asks (HTTP/1.1, HEAD, HTTP/1.0).
    for (const std::string& request :
         {"GET " + target + "\n", "GET " + target + " HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n",
          "HEAD " + target + " HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n", "GET " + target + " HTTP/1.0\r\n\r\n"}) {
      std::string expected = Ask(native.port(), request);
      std::string got = Ask(windows.port(), request);
      if (got != expected && ++differ <= 5) {
        ADD_FAILURE() << request.substr(0, request.find('\n')) << ": " << got.size() << " bytes from lotsite.exe, "
                      << expected.size() << " from the native build";
      }
    }
  }
  EXPECT_EQ(differ, 0) << "of " << targets.size() * 4 << " requests";
  // Refused requests, byte for byte too.
  for (const std::string& refused :
       {std::string("GET / HTTP/1.1\r\n\r\n"), std::string("GET / HTTP/2.0\r\nHost: x\r\n\r\n"),
        std::string("POST / HTTP/1.1\r\nHost: x\r\n\r\n"), "GET /" + std::string(9000, 'a') + " HTTP/1.1\r\n\r\n",
        "GET / HTTP/1.1\r\nHost: x\r\nX-Pad: " + std::string(70000, 'p') + "\r\n\r\n", std::string("hello\n")}) {
    EXPECT_EQ(Ask(windows.port(), refused), Ask(native.port(), refused)) << refused.substr(0, 30);
  }
  EXPECT_EQ(windows.Stop(), 0);  // Ctrl-C
}

// A folder holding catalog.db (made with import --clock) and nothing else: `lotsite.exe serve`
// with no options serves it on port 80 on the catalog's clock, and says so; the pages are those of
// the native build told that clock. Port 80 taken (or not ours), it names a port to try instead.
TEST(WindowsBuild, ServesTheFoldersCatalogOnItsClockWithNoOptions) {
  std::string exe = Exe();
  ASSERT_FALSE(exe.empty());
  TempDir dir;
  std::vector<FixtureItem> items = {FixtureItem{7, "Brass lamp", {"Lamps"}, "$12.50"},
                                    FixtureItem{8, "Iron lamp", {"Lamps"}, "$3.00"}};
  WriteAuctionFile(dir.File("a.xml"), items);
  CommandResult made = RunLotsite({"import", "--db", dir.File("catalog.db"), "--clock", FIXTURE_CLOCK, dir.File("a.xml")});
  ASSERT_EQ(made.status, 0) << made.err;
  std::remove(dir.File("a.xml").c_str());
  bool port80Free = true;
  {
    Client probe(80);
    port80Free = !probe.connected();
  }
  std::vector<std::string> args;
  if (!port80Free) {
    // Someone has port 80: the one line says so, names a port to try, and the exit status is 1.
    CommandResult r = RunProgram({"/bin/sh", "-c", "cd '" + dir.path() + "' && exec wine '" + exe + "' serve"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("cannot listen on 127.0.0.1:80: "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("try another port, for example --listen 127.0.0.1:80"), std::string::npos) << r.err;
    args = {"--listen", "127.0.0.1:0"};  // the rest on a free port, with no other option
  }
  SiteProcess windows(SiteBuild::UNDER_TEST, dir.path(), args);
  ASSERT_GT(windows.port(), 0);
  if (port80Free) {
    EXPECT_EQ(windows.port(), 80);
  }
  std::string site = port80Free ? "127.0.0.1" : windows.hostPort();
  EXPECT_EQ(windows.said().substr(windows.said().find('\n') + 1),
            "serving catalog.db at http://" + site + "/ on the catalog's clock, frozen at 2001-12-20 00:00:01; "
            "Ctrl-C stops it\r\n");
  SiteProcess native(dir.File("catalog.db"), FIXTURE_CLOCK, {}, 0, SiteBuild::NATIVE);
  for (const char* target : {"/aw-cgi/eBayISAPI.dll?ViewItem&item=7", "/cgi-bin/texis/ebay/results.html?query=lamp"}) {
    std::string request = "GET " + std::string(target) + "\n";
    EXPECT_EQ(Ask(windows.port(), request), Ask(native.port(), request)) << target;
  }
  EXPECT_EQ(windows.Stop(), 0);  // Ctrl-C
}

// lotsite.exe imports a real auction file into the catalog the native build makes of it, and
// refuses what the native build refuses with the same message.
TEST(WindowsBuild, ImportsAsTheNativeBuildDoes) {
  std::string exe = Exe();
  ASSERT_FALSE(exe.empty());
  TempDir dir;
  std::string file = AuctionFiles2001()[3];
  CommandResult windows = RunProgram({"/usr/bin/env", "wine", exe, "import", "--db", dir.File("w.db"), file});
  CommandResult native = RunLotsite({"import", "--db", dir.File("n.db"), file});
  ASSERT_EQ(windows.status, 0) << windows.err;
  ASSERT_EQ(native.status, 0) << native.err;
  std::vector<CatalogRow> got = ReadCatalogRows(dir.File("w.db")), expected = ReadCatalogRows(dir.File("n.db"));
  ASSERT_EQ(got.size(), expected.size());
  ASSERT_GT(got.size(), 0u);
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_TRUE(got[i].id == expected[i].id && got[i].title == expected[i].title &&
                got[i].priceCents == expected[i].priceCents && got[i].bids == expected[i].bids &&
                got[i].started == expected[i].started && got[i].ends == expected[i].ends &&
                got[i].rating == expected[i].rating && got[i].description == expected[i].description)
        << "item " << expected[i].id;
  }
  EXPECT_EQ(RunLotsite({"categories", "--db", dir.File("w.db")}).out, RunLotsite({"categories", "--db", dir.File("n.db")}).out);
  // Entities that would expand a few hundred bytes into gigabytes, in an attribute and in a field.
  std::string laughs = "<!DOCTYPE Items [<!ENTITY l0 \"lollollollollollollollollollol\">";
  for (int i = 1; i < 10; ++i) {
    laughs += "<!ENTITY l" + std::to_string(i) + " \"";
    for (int k = 0; k < 10; ++k) laughs += "&l" + std::to_string(i - 1) + ";";
    laughs += "\">";
  }
  laughs += "]>\n<Items><Item ItemID=\"5\" Note=\"&l8;\"><Name>n</Name><Description>&l9;</Description></Item></Items>\n";
  std::ofstream(dir.File("laughs.xml")) << laughs;
  windows = RunProgram({"/usr/bin/env", "wine", exe, "import", "--db", dir.File("l.db"), dir.File("laughs.xml")});
  native = RunLotsite({"import", "--db", dir.File("l.db"), dir.File("laughs.xml")});
  EXPECT_EQ(windows.status, 1);
  EXPECT_NE(windows.err.find("laughs.xml:1: entity declarations are not accepted (l0)"), std::string::npos) << windows.err;
  EXPECT_EQ(native.status, 1);
  EXPECT_NE(native.err.find("laughs.xml:1: entity declarations are not accepted (l0)"), std::string::npos) << native.err;
}

// Every count of workers lotsite.exe takes starts on the 2001 catalog (each worker maps it) and
// answers, the most of them too; one more is refused with the bound named. Before, 64 workers ran
// out of the 32-bit address space ("cannot start the server's threads").
TEST(WindowsBuild, EveryThreadCountItTakesStarts) {
  std::string exe = Exe();
  ASSERT_FALSE(exe.empty());
  const std::string& db = Catalog2001();
  for (const std::vector<std::string>& args : {std::vector<std::string>{}, {"--threads", "64"}}) {
    SiteProcess site(db, CLOCK_2001, args);
    ASSERT_GT(site.port(), 0) << (args.empty() ? "default" : args[1]);
    std::string page = OneLineRequest(site.port(), "GET /aw/listings/list/category0/page1.html");
    EXPECT_GT(HarvestItemNumbers(page).size(), 0u) << (args.empty() ? "default" : args[1]);
    EXPECT_EQ(site.Stop(), 0);
  }
  CommandResult r = RunProgram({"/usr/bin/env", "wine", exe, "serve", "--db", db, "--threads", "65"});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("--threads wants a number from 1 to 64, not 65"), std::string::npos) << r.err;
}

// A port another program listens on: one line naming a free port to try, exit 1.
TEST(WindowsBuild, TakenPortNamesAFreeOneToTry) {
  std::string exe = Exe();
  ASSERT_FALSE(exe.empty());
  HeldPort holder;
  ASSERT_TRUE(holder.held());
  const std::string& taken = holder.address();
  TempDir dir;
  ImportFixture(dir.path(), dir.File("t.db"), {FixtureItem{7, "Brass lamp", {"Lamps"}, "$12.50"}});
  CommandResult r = RunProgram({"/usr/bin/env", "wine", exe, "serve", "--db", dir.File("t.db"), "--listen", taken});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  std::smatch m;
  EXPECT_TRUE(std::regex_search(r.err, m,
                                std::regex("^lotsite: cannot listen on " + taken +
                                           ": another program uses port [0-9]+; try another port, for example "
                                           "--listen 127\\.0\\.0\\.1:(80[89][0-9])\r?\n$")))
      << r.err;
}

}  // namespace
