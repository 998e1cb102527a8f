// Request handling: one-line requests, malformed, oversized and slow ones, browsers on HTTP/1.x
// with keep-alive, the request log, and a clean stop on SIGTERM.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>

#include "fixture_catalog.h"
#include "site_harness.h"

namespace {

const char ITEM_LINE[] = "GET /aw-cgi/eBayISAPI.dll?ViewItem&item=7";

class Requests : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new TempDir;
    ImportFixture(dir_->path(), dir_->File("r.db"), {FixtureItem{7, "Brass lamp", {"Lamps"}, "$12.50"}});
    site_ = new SiteProcess(dir_->File("r.db"), FIXTURE_CLOCK,
                            {"--request-timeout", "1", "--log", dir_->File("requests.log")});
    quick_ = new SiteProcess(dir_->File("r.db"), FIXTURE_CLOCK, {"--request-timeout", "0.25"});
  }
  static void TearDownTestSuite() {
    delete quick_;
    delete site_;
    delete dir_;
  }
  static uint16_t port() { return site_->port(); }
  // The site still answers the client's request after whatever a test did.
  static void ExpectStillServing() {
    EXPECT_EQ(ReadItemPage(OneLineRequest(port(), ITEM_LINE)).title, "Brass lamp");
  }

  static TempDir* dir_;
  static SiteProcess* site_;
  static SiteProcess* quick_;  // for the tests that wait for the request timeout
};

TempDir* Requests::dir_ = nullptr;
SiteProcess* Requests::site_ = nullptr;
SiteProcess* Requests::quick_ = nullptr;

TEST_F(Requests, OneLineRequestGetsThePageAloneThenTheClose) {
  std::string reply = OneLineRequest(port(), ITEM_LINE);
  EXPECT_EQ(reply.compare(0, 6, "<html>"), 0) << reply.substr(0, 80);
  EXPECT_EQ(reply.find("HTTP/"), std::string::npos);
  EXPECT_EQ(ReadItemPage(reply).price, 12.5);
  // A carriage return before the line feed is taken too.
  EXPECT_EQ(ReadItemPage(OneLineRequest(port(), std::string(ITEM_LINE) + "\r")).title, "Brass lamp");
}

TEST_F(Requests, MalformedOneLineRequestsGetAnEmptyReply) {
  for (const char* line : {"FOO", "GET", "POST /", "GET relative/path", "GET / extra words", "\x01\x02\xff",
                           "GET /\x7f"}) {
    EXPECT_EQ(OneLineRequest(port(), line), "") << line;
  }
  ExpectStillServing();
}

TEST_F(Requests, MalformedHttpRequestsGet400AndTheClose) {
  struct Case {
    const char* request;
    const char* status;
  } cases[] = {
      {"GET / HTTP/1.1\r\nno colon here\r\n\r\n", "HTTP/1.1 400 "},
      {"GET nopath HTTP/1.1\r\n\r\n", "HTTP/1.1 400 "},
      {"GET / / HTTP/1.1\r\n\r\n", "HTTP/1.1 400 "},
      {"POST / HTTP/1.1\r\nContent-Length: 0\r\n\r\n", "HTTP/1.1 405 "},
      {"GET / HTTP/2.0\r\n\r\n", "HTTP/1.1 505 "},
  };
  for (const Case& c : cases) {
    Client client(port());
    client.Send(c.request);
    bool closed = false;
    std::string reply = client.ReadToClose(3000, &closed);
    EXPECT_EQ(reply.compare(0, std::strlen(c.status), c.status), 0) << c.request << " -> " << reply.substr(0, 40);
    EXPECT_TRUE(closed) << c.request;
  }
  ExpectStillServing();
}

TEST_F(Requests, RequestLinesOver8KiBAreRefused) {
  std::string longPath = "GET /aw-cgi/eBayISAPI.dll?ViewItem&item=7&pad=" + std::string(8200, 'a');
  EXPECT_EQ(OneLineRequest(port(), longPath), "");
  {
    // Without a line end at all: refused as soon as 8 KiB have come.
    Client client(port());
    client.Send(std::string(9000, 'G'));
    bool closed = false;
    EXPECT_EQ(client.ReadToClose(900, &closed), "");  // well before the request timeout
    EXPECT_TRUE(closed);
  }
  // A line of exactly 8 KiB is still read.
  std::string atLimit = std::string(ITEM_LINE) + "&pad=";
  atLimit += std::string(8192 - atLimit.size(), 'b');
  EXPECT_EQ(ReadItemPage(OneLineRequest(port(), atLimit)).title, "Brass lamp");
  ExpectStillServing();
}

TEST_F(Requests, SlowRequestsAreClosedAfterTheTimeoutWithoutStallingOthers) {
  uint16_t quick = quick_->port();
  Client slow(quick);
  slow.Send("GET /aw-cgi/eBayISAPI.dll?View");  // never finished
  Client idle(quick);                           // never sends anything
  std::vector<std::unique_ptr<Client>> browsers;
  for (int i = 0; i < 200; ++i) {
    browsers.emplace_back(new Client(quick));
    browsers.back()->Send("GET / HTTP/1.1\r\nHost: x\r\n");  // headers never end
  }
  EXPECT_EQ(ReadItemPage(OneLineRequest(quick, ITEM_LINE)).title, "Brass lamp");  // at once, while all of those wait
  bool closed = false;
  EXPECT_EQ(slow.ReadToClose(4000, &closed), "");
  EXPECT_TRUE(closed);
  EXPECT_EQ(idle.ReadToClose(4000, &closed), "");
  EXPECT_TRUE(closed);
  EXPECT_EQ(browsers.front()->ReadToClose(4000, &closed), "");
  EXPECT_TRUE(closed);
}

TEST_F(Requests, BrowserRequestWithHeadersAndKeepAlive) {
  Client browser(port());
  std::string request =
      "GET /aw-cgi/eBayISAPI.dll?ViewItem&item=7 HTTP/1.1\r\nHost: 127.0.0.1\r\n"
      "User-Agent: Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1)\r\nAccept: */*\r\n"
      "Accept-Language: en-us\r\nConnection: Keep-Alive\r\n\r\n";
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(browser.Send(request));
    std::string reply = browser.ReadHttpReply(3000);
    ASSERT_EQ(reply.compare(0, 17, "HTTP/1.1 200 OK\r\n"), 0) << reply.substr(0, 60);
    EXPECT_NE(reply.find("\r\nContent-Type: text/html; charset=windows-1252\r\n"), std::string::npos);
    EXPECT_NE(reply.find("\r\nContent-Length: " + std::to_string(HttpBody(reply).size()) + "\r\n"), std::string::npos);
    EXPECT_EQ(ReadItemPage(HttpBody(reply)).title, "Brass lamp");
  }
  // Two requests in one send are answered in order; "Connection: close" ends the connection.
  browser.Send("GET /nowhere HTTP/1.1\r\nHost: x\r\n\r\nGET / HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
  EXPECT_EQ(browser.ReadHttpReply(3000).compare(0, 13, "HTTP/1.1 404 "), 0);
  std::string last = browser.ReadHttpReply(3000);
  EXPECT_EQ(last.compare(0, 13, "HTTP/1.1 200 "), 0);
  EXPECT_NE(last.find("Connection: close"), std::string::npos);
  bool closed = false;
  EXPECT_EQ(browser.ReadToClose(3000, &closed), "");
  EXPECT_TRUE(closed);
}

TEST_F(Requests, Http10ClosesUnlessAskedToKeepAlive) {
  {
    Client client(port());
    client.Send("GET / HTTP/1.0\r\n\r\n");
    bool closed = false;
    std::string reply = client.ReadToClose(3000, &closed);
    EXPECT_EQ(reply.compare(0, 13, "HTTP/1.0 200 "), 0);
    EXPECT_TRUE(closed);
  }
  Client client(port());
  client.Send("GET / HTTP/1.0\r\nConnection: keep-alive\r\n\r\n");
  EXPECT_NE(client.ReadHttpReply(3000).find("Connection: keep-alive"), std::string::npos);
  // HEAD: the headers alone, so that the reply to the next request follows them at once.
  client.Send("HEAD / HTTP/1.0\r\nConnection: keep-alive\r\n\r\nGET / HTTP/1.0\r\n\r\n");
  bool closed = false;
  std::string both = client.ReadToClose(3000, &closed);
  EXPECT_TRUE(closed);
  size_t end = both.find("\r\n\r\n");
  ASSERT_NE(end, std::string::npos) << both.substr(0, 80);
  EXPECT_EQ(both.compare(0, 13, "HTTP/1.0 200 "), 0);
  EXPECT_EQ(both.compare(end + 4, 13, "HTTP/1.0 200 "), 0) << "after the HEAD reply's headers: "
                                                            << both.substr(end + 4, 40);
}

TEST_F(Requests, LogHoldsEachRequestLineAsReceived) {
  std::string marker = "GET /aw-cgi/eBayISAPI.dll?ViewItem&item=7&log=" + std::to_string(getpid());
  OneLineRequest(port(), marker);
  Client browser(port());
  browser.Send(marker + "&b=1 HTTP/1.1\r\nHost: x\r\n\r\n");
  browser.ReadHttpReply(3000);
  std::ifstream log(dir_->File("requests.log"));
  std::stringstream all;
  all << log.rdbuf();
  EXPECT_NE(all.str().find(marker + "\n" + marker + "&b=1 HTTP/1.1\n"), std::string::npos) << all.str();
}

TEST_F(Requests, OneLineReplyIsTheSameWhateverFollowsTheLine) {
  // Nothing after the line is closed at once; bytes after it are drained before the close.
  std::string page = OneLineRequest(port(), ITEM_LINE);
  ASSERT_EQ(ReadItemPage(page).title, "Brass lamp");
  for (const char* tail : {"", "\r", "\n", "Host: x\r\n\r\n", "GET / HTTP/1.1\r\n\r\n", "\x01junk"}) {
    Client client(port());
    client.Send(std::string(ITEM_LINE) + (tail[0] == '\r' ? "\r\n" : std::string("\n") + tail));
    bool closed = false;
    EXPECT_EQ(client.ReadToClose(3000, &closed), page) << "tail [" << tail << "]";
    EXPECT_TRUE(closed) << "tail [" << tail << "]";
  }
  // The line in pieces, as a slow client sends it.
  Client slow(port());
  std::string line = std::string(ITEM_LINE) + "\n";
  for (size_t at = 0; at < line.size(); at += 16) {
    slow.Send(line.substr(at, 16));
    usleep(2000);
  }
  bool closed = false;
  EXPECT_EQ(slow.ReadToClose(3000, &closed), page);
  EXPECT_TRUE(closed);
}

// SIGTERM (lotsite.exe under Wine: Ctrl-C) ends it cleanly: exit status 0, and its catalog
// connections closed, which takes away the write-ahead log files that a killed server leaves.
TEST(SiteProcessLife, StopsCleanlyWhenAskedTo) {
  TempDir dir;
  ImportFixture(dir.path(), dir.File("s.db"), {FixtureItem{7, "Brass lamp", {"Lamps"}, "$12.50"}});
  SiteProcess site(dir.File("s.db"), FIXTURE_CLOCK);
  Client open(site.port());
  open.Send("GET / HTTP/1.1\r\n");  // a connection in the middle of a request
  EXPECT_EQ(access(dir.File("s.db-shm").c_str(), F_OK), 0) << "the catalog is not open in WAL mode";
  EXPECT_EQ(site.Stop(), 0);
  EXPECT_NE(access(dir.File("s.db-wal").c_str(), F_OK), 0);
  EXPECT_NE(access(dir.File("s.db-shm").c_str(), F_OK), 0);
}

}  // namespace
