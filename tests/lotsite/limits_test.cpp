// Limits that hold against hostile clients, each tried with a client of our own: pipelining
// without reading, running out of descriptors, refused requests of every kind, headers over the
// limit however they arrive, clients that send a byte now and then, queries made to be slow.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <thread>

#include "catalog_rows.h"
#include "fixture_catalog.h"
#include "http/server.h"
#include "site_harness.h"
#include "catalog/site_time.h"

namespace {

const char ITEM_LINE[] = "GET /aw-cgi/eBayISAPI.dll?ViewItem&item=7";

void Pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// The server has closed the connection (a close or a reset has arrived), without our reading it.
bool ClosedByServer(int fd) {
  pollfd p = {fd, POLLOUT, 0};
  return poll(&p, 1, 0) == 1 && (p.revents & (POLLHUP | POLLERR)) != 0;
}

// Waits up to `ms` for `done`, looking every few milliseconds; true once it holds.
template <typename Condition>
bool WaitFor(int ms, Condition done) {
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (!done()) {
    if (std::chrono::steady_clock::now() >= end) return false;
    Pause(5);
  }
  return true;
}

// A server in this process on a catalog, a free port and the fixture clock.
ServerOptions InProcessOptions(const std::string& db) {
  ServerOptions options;
  options.dbPath = db;
  options.port = 0;
  SiteTime at = 0;
  EXPECT_TRUE(ParseClockText(FIXTURE_CLOCK, at));
  options.clock = SiteClock::Frozen(at);
  return options;
}

class Limits : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new TempDir;
    std::vector<FixtureItem> items = {FixtureItem{7, "Brass lamp", {"Lamps"}, "$12.50"}};
    for (int i = 0; i < 5; ++i) items.push_back(FixtureItem{20 + i, "a plain widget " + std::to_string(i), {"W"}, "$1.00"});
    ImportFixture(dir_->path(), dir_->File("l.db"), items);
    site_ = new SiteProcess(dir_->File("l.db"), FIXTURE_CLOCK, {"--request-timeout", "1"});
    quick_ = new SiteProcess(dir_->File("l.db"), FIXTURE_CLOCK, {"--request-timeout", QUICK_TIMEOUT});
  }
  static void TearDownTestSuite() {
    delete quick_;
    delete site_;
    delete dir_;
  }
  static uint16_t port() { return site_->port(); }
  static void ExpectStillServing(const std::string& after) {
    EXPECT_EQ(ReadItemPage(OneLineRequest(port(), ITEM_LINE)).title, "Brass lamp") << "after " << after;
  }

  // The tests that wait for the request timeout use `quick_`, whose timeout is short.
  static constexpr const char* QUICK_TIMEOUT = "0.25";
  static const int QUICK_TIMEOUT_MS = 250;
  static TempDir* dir_;
  static SiteProcess* site_;
  static SiteProcess* quick_;
};

TempDir* Limits::dir_ = nullptr;
SiteProcess* Limits::site_ = nullptr;
SiteProcess* Limits::quick_ = nullptr;

// A client that pipelines requests and never reads: the server stops reading it once a bounded
// amount of replies waits (TCP then holds the client back), and closes it after the request
// timeout although replies still wait. The server runs in this process, so that what it holds
// for the client is seen, whatever the timeout.
TEST_F(Limits, PipeliningClientThatNeverReadsIsHeldBackAndClosed) {
  ServerOptions options = InProcessOptions(dir_->File("l.db"));
  options.threads = 2;
  options.requestTimeoutMs = QUICK_TIMEOUT_MS;
  Server server(options);
  std::string error;
  ASSERT_TRUE(server.Start(error)) << error;
  Client client(server.port());
  ASSERT_TRUE(client.connected());
  fcntl(client.fd(), F_SETFL, fcntl(client.fd(), F_GETFL) | O_NONBLOCK);
  std::string request = std::string(ITEM_LINE) + " HTTP/1.1\r\nHost: x\r\nX-Pad: " + std::string(4000, 'p') + "\r\n\r\n";
  const size_t total = 20000 * request.size();  // 80 MB of requests, 20,000 item pages of replies
  size_t sent = 0, most = 0;
  auto lastProgress = std::chrono::steady_clock::now();
  while (sent < total && std::chrono::steady_clock::now() - lastProgress < std::chrono::milliseconds(100)) {
    size_t at = sent % request.size();
    ssize_t n = send(client.fd(), request.data() + at, request.size() - at, MSG_NOSIGNAL);
    if (n > 0) {
      sent += static_cast<size_t>(n);
      lastProgress = std::chrono::steady_clock::now();
    } else {
      pollfd p = {client.fd(), POLLOUT, 0};
      poll(&p, 1, 10);
    }
    most = std::max(most, server.queuedOutput());
  }
  EXPECT_LT(sent, total / 2) << "the server read " << sent << " bytes of requests whose replies nobody read";
  // The connection's bound and the replies to one read's worth of requests.
  EXPECT_LT(most, options.maxPendingOutput + 64 * 1024) << "the server queued " << most << " bytes for the client";
  EXPECT_EQ(ReadItemPage(OneLineRequest(server.port(), ITEM_LINE)).title, "Brass lamp") << "after a pipelining client";
  EXPECT_TRUE(WaitFor(10 * QUICK_TIMEOUT_MS, [&] { return ClosedByServer(client.fd()); }))
      << "still open after ten times the request timeout";
  EXPECT_EQ(ReadItemPage(OneLineRequest(server.port(), ITEM_LINE)).title, "Brass lamp") << "after closing it";
  server.Stop();
}

// A client that pipelines many requests and shuts its side gets every reply, also those that were
// held back while earlier replies waited, then the close.
TEST_F(Limits, PipelinedRequestsBeforeAHalfCloseAreAllAnswered) {
  Client client(port());
  std::string request = std::string(ITEM_LINE) + " HTTP/1.1\r\nHost: x\r\n\r\n";
  std::string all;
  for (int i = 0; i < 300; ++i) all += request;  // replies of well over the limit of unsent output
  ASSERT_TRUE(client.Send(all));
  shutdown(client.fd(), SHUT_WR);
  bool closed = false;
  std::string replies = client.ReadToClose(10000, &closed);
  EXPECT_TRUE(closed);
  size_t count = 0;
  for (size_t at = replies.find("HTTP/1.1 200 OK"); at != std::string::npos; at = replies.find("HTTP/1.1 200 OK", at + 1)) {
    ++count;
  }
  EXPECT_EQ(count, 300u);
}

// Out of descriptors, the server neither spins nor stops: it serves the connections it has and
// accepts again once descriptors are free.
TEST(LimitsOfDescriptors, NoSpinWhenDescriptorsRunOut) {
  TempDir dir;
  ImportFixture(dir.path(), dir.File("d.db"), {FixtureItem{7, "Brass lamp", {"Lamps"}, "$12.50"}});
  SiteProcess site(dir.File("d.db"), FIXTURE_CLOCK, {"--threads", "1", "--request-timeout", "3"}, 24);
  ASSERT_GT(site.port(), 0);
  std::string request = std::string(ITEM_LINE) + " HTTP/1.1\r\nHost: x\r\n\r\n";
  Client browser(site.port());
  ASSERT_TRUE(browser.Send(request));
  ASSERT_EQ(HttpStatus(browser.ReadHttpReply(3000)), 200);
  std::vector<std::unique_ptr<Client>> crowd;
  for (int i = 0; i < 40; ++i) crowd.emplace_back(new Client(site.port()));  // more than the server may hold
  Pause(100);
  double before = site.CpuSeconds();
  Pause(300);
  double used = site.CpuSeconds() - before;
  EXPECT_LT(used, 0.15) << "the server used " << used << " s of processor in 0.3 s while out of descriptors";
  ASSERT_TRUE(browser.Send(request));
  EXPECT_EQ(HttpStatus(browser.ReadHttpReply(3000)), 200);  // still served
  crowd.clear();
  EXPECT_EQ(ReadItemPage(OneLineRequest(site.port(), ITEM_LINE)).title, "Brass lamp");  // accepting again
}

// Under a small limit of open descriptors `serve` raises its soft limit to the hard one, starts as
// many workers as fit when none are asked for, and refuses, naming the limit to raise, what does
// not fit: a count of threads asked for, or even one worker.
TEST(LimitsOfDescriptors, ServeStartsWithinTheLimitOfOpenFiles) {
  TempDir dir;
  ImportFixture(dir.path(), dir.File("f.db"), {FixtureItem{7, "Brass lamp", {"Lamps"}, "$12.50"}});
  auto Serve = [&](const std::string& ulimit, const std::string& args) {
    return RunProgram({"/bin/sh", "-c", "ulimit " + ulimit + " && exec '" + std::string(LOTSITE_BIN) +
                                            "' serve --db '" + dir.File("f.db") + "' --listen 127.0.0.1:0 " + args +
                                            " & sleep 1; kill $! 2>/dev/null; wait $!"});
  };
  struct Case {
    const char* ulimit;
    const char* args;
    int status;        // of the server, stopped by SIGTERM after a second when it started
    const char* said;  // the start of what it printed (standard output, else standard error)
  } cases[] = {
      {"-n 64", "", 0, "listening on 127.0.0.1:"},
      {"-n 64", "--threads 4", 0, "listening on 127.0.0.1:"},
      {"-n 64", "--threads 64", 1,
       "lotsite: --threads 64 needs about 272 open files, but the limit of open files (ulimit -n) is 64: raise it, "
       "or ask for at most 12 threads\n"},
      {"-n 16", "", 1,
       "lotsite: the limit of open files (ulimit -n) is 16, too few for even one worker of the server: raise it to "
       "at least 20\n"},
      {"-Sn 64", "--threads 64", 0, "listening on 127.0.0.1:"},  // the hard limit is higher: raised to it
  };
  for (const Case& c : cases) {
    CommandResult r = Serve(c.ulimit, c.args);
    std::string said = r.out.empty() ? r.err : r.out;
    EXPECT_EQ(r.status, c.status) << c.ulimit << " " << c.args << ": " << said;
    EXPECT_EQ(said.compare(0, std::strlen(c.said), c.said), 0) << c.ulimit << " " << c.args << ": " << said;
  }
  // Serving under that limit: as many workers as fit, answering.
  SiteProcess site(dir.File("f.db"), FIXTURE_CLOCK, {}, 64);
  ASSERT_GT(site.port(), 0);
  EXPECT_EQ(ReadItemPage(OneLineRequest(site.port(), ITEM_LINE)).title, "Brass lamp");
}

// The tests of many hostile clients at once, against the build under test (also lotsite.exe under
// Wine): a site of the default request timeout and several workers on a catalog of a few items.
class HostileClients : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new TempDir;
    // Pages of the size of the real ones, many of them, as the hostile clients ask for.
    std::vector<FixtureItem> items = {FixtureItem{7, "Brass lamp", {"Lamps"}, "$12.50"}};
    for (int i = 0; i < ITEMS; ++i) {
      items.push_back(FixtureItem{FIRST_ITEM + i, "a plain widget " + std::to_string(i), {"W"}, "$1.00"});
      items.back().description = std::string(4000, 'd');
    }
    ImportFixture(dir_->path(), dir_->File("h.db"), items);
  }
  static void TearDownTestSuite() { delete dir_; }
  // One-line probes on fresh connections: each must bring the item page within `ms`.
  static void ExpectProbesAnswered(uint16_t port, int probes, int ms, const std::string& beside) {
    for (int i = 0; i < probes; ++i) {
      auto start = std::chrono::steady_clock::now();
      Client probe(port);
      ASSERT_TRUE(probe.connected()) << beside;
      probe.Send(std::string(ITEM_LINE) + "\n");
      bool closed = false;
      std::string page = probe.ReadToClose(ms, &closed);
      int took = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                      std::chrono::steady_clock::now() - start).count());
      EXPECT_TRUE(closed && ReadItemPage(page).title == "Brass lamp")
          << "probe " << i << " beside " << beside << ": " << page.size() << " bytes in " << took << " ms";
      Pause(200);
    }
  }
  // One pipeline of `count` HTTP/1.1 requests for the widgets' pages, from the `first`th on.
  static std::string Pipeline(int first, int count) {
    std::string requests;
    for (int k = 0; k < count; ++k) {
      requests += "GET /aw-cgi/eBayISAPI.dll?ViewItem&item=" + std::to_string(FIRST_ITEM + (first + k) % ITEMS) +
                  " HTTP/1.1\r\nHost: x\r\n\r\n";
    }
    return requests;
  }
  static const int FIRST_ITEM = 100, ITEMS = 300;
  static TempDir* dir_;
};

TempDir* HostileClients::dir_ = nullptr;

// Clients that pipeline thousands of requests and never read, and clients that send requests as
// fast as TCP takes them and never read, take only a bounded share of the workers: a probe beside
// 200 and 20 of them gets its page in well under the 3 s allowed here (before, lotsite.exe went on
// writing their replies into the system for tens of seconds and answered nobody else), and the
// server then sits nearly idle although they are still connected.
TEST_F(HostileClients, SlowReadersAndPipersLeaveTheWorkersToOthers) {
  SiteProcess site(dir_->File("h.db"), FIXTURE_CLOCK, {"--threads", "16"});
  ASSERT_GT(site.port(), 0);
  std::vector<std::unique_ptr<Client>> hostile;
  for (int i = 0; i < 220; ++i) {
    hostile.emplace_back(new Client(site.port()));
    ASSERT_TRUE(hostile.back()->connected());
    fcntl(hostile.back()->fd(), F_SETFL, fcntl(hostile.back()->fd(), F_GETFL) | O_NONBLOCK);
  }
  // The first 200 send their pipeline once; the last 20 keep sending for as long as they are let.
  for (size_t i = 0; i < 200; ++i) {
    std::string pipeline = Pipeline(static_cast<int>(i), 2000);
    send(hostile[i]->fd(), pipeline.data(), pipeline.size(), MSG_NOSIGNAL);
  }
  std::atomic<bool> piping{true};
  std::thread pipers([&] {
    std::string pipeline = Pipeline(0, 200);
    while (piping) {
      for (size_t i = 200; i < hostile.size(); ++i) send(hostile[i]->fd(), pipeline.data(), pipeline.size(), MSG_NOSIGNAL);
      Pause(20);
    }
  });
  // And ordinary clients that keep the workers busy meanwhile, as browsers would.
  std::atomic<int> served{0};
  std::atomic<bool> browsing{true};
  std::vector<std::thread> browsers;
  for (int b = 0; b < 8; ++b) {
    browsers.emplace_back([&, b] {
      Client browser(site.port());
      for (int k = 0; browsing; ++k) {
        std::string one = Pipeline(b * 37 + k, 1);
        if (!browser.Send(one) || HttpStatus(browser.ReadHttpReply(3000)) != 200) return;
        ++served;
      }
    });
  }
  ExpectProbesAnswered(site.port(), 5, 3000, "200 slow readers and 20 pipers");
  browsing = false;  // the rest while only the clients that read nothing are there
  for (std::thread& browser : browsers) browser.join();
  EXPECT_GT(served.load(), 0);
  Pause(1000);
  double before = site.CpuSeconds();
  Pause(1000);
  double used = site.CpuSeconds() - before;
  ExpectProbesAnswered(site.port(), 2, 3000, "200 slow readers and 20 pipers, later");
  piping = false;
  pipers.join();
  // Natively about 0.01 s; lotsite.exe before spent all its workers' time, 8 s in a second.
  EXPECT_LT(used, 1.0) << "the server used " << used << " s of processor in 1 s beside clients that read nothing";
}

// More connections than one worker's wait can hold (select's set on Windows) are each answered or
// refused at once, never left waiting: 2,200 keep-alive clients of one request each on one worker,
// then a probe. A refusal is a 503 page; an idle connection may be closed to make room.
TEST_F(HostileClients, MoreConnectionsThanAWorkerHoldsAreAnsweredOrRefusedAtOnce) {
  SiteProcess site(dir_->File("h.db"), FIXTURE_CLOCK, {"--threads", "1"});
  ASSERT_GT(site.port(), 0);
  std::string request = std::string(ITEM_LINE) + " HTTP/1.1\r\nHost: x\r\n\r\n";
  std::vector<std::unique_ptr<Client>> clients;
  int answered = 0, refused = 0, neither = 0;
  for (int i = 0; i < 2200; ++i) {
    clients.emplace_back(new Client(site.port()));
    ASSERT_TRUE(clients.back()->connected()) << "client " << i;
    clients.back()->Send(request);
    int status = HttpStatus(clients.back()->ReadHttpReply(2000));
    if (status == 200) ++answered;
    else if (status == 503) ++refused;
    else if (++neither <= 3) ADD_FAILURE() << "client " << i << " got neither a page nor a refusal within 2 s";
  }
  EXPECT_EQ(neither, 0) << answered << " answered, " << refused << " refused";
  ExpectProbesAnswered(site.port(), 3, 2000, "2,200 keep-alive connections");
}

// Every kind of refused request gets its own reply (or none), then the close; a normal request on
// a fresh connection is answered after each.
TEST_F(Limits, RefusedRequests) {
  std::string longTarget = "/aw-cgi/eBayISAPI.dll?ViewItem&item=7&pad=" + std::string(8200, 'a');
  std::string bigHeader = "X-Pad: " + std::string(70 * 1024, 'h') + "\r\n";
  struct Case {
    const char* name;
    std::vector<std::string> writes;
    const char* reply;  // the start of the reply; "" for none
  } cases[] = {
      {"HTTP/1.1 line over 8 KiB", {"GET " + longTarget + " HTTP/1.1\r\nHost: x\r\n\r\n"}, "HTTP/1.1 414 URI Too Long\r\n"},
      {"HTTP/1.0 line over 8 KiB", {"GET " + longTarget + " HTTP/1.0\r\n\r\n"}, "HTTP/1.0 414 "},
      {"one-line request over 8 KiB", {"GET " + longTarget + "\n"}, ""},
      {"neither", {"hello there\n"}, ""},
      {"binary", {std::string("\x16\x03\x01\x02\x00\x01\x00\x01\xfc\x03\x03\n", 12)}, ""},
      {"HTTP with a word too many", {"GET / extra HTTP/1.1\r\nHost: x\r\n\r\n"}, "HTTP/1.1 400 "},
      {"HTTP/1.1 without Host", {"GET / HTTP/1.1\r\nAccept: */*\r\n\r\n"}, "HTTP/1.1 400 "},
      {"70 KiB of headers in one write", {"GET / HTTP/1.1\r\nHost: x\r\n" + bigHeader + "\r\n"}, "HTTP/1.1 431 "},
      {"70 KiB of headers in pieces",
       {"GET / HTTP/1.1\r\nHost: x\r\n", bigHeader.substr(0, 30000), bigHeader.substr(30000, 30000),
        bigHeader.substr(60000) + "\r\n"},
       "HTTP/1.1 431 "},
  };
  for (const Case& c : cases) {
    Client client(port());
    for (const std::string& piece : c.writes) {
      client.Send(piece);
      Pause(20);
    }
    bool closed = false;
    std::string reply = client.ReadToClose(3000, &closed);
    EXPECT_EQ(reply.compare(0, std::strlen(c.reply), c.reply), 0) << c.name << ": " << reply.substr(0, 40);
    if (std::strlen(c.reply) == 0) {
      EXPECT_EQ(reply, "") << c.name;
    }
    EXPECT_TRUE(closed) << c.name;
    ExpectStillServing(c.name);
  }
  // HTTP/1.0 needs no Host.
  Client old(port());
  old.Send(std::string(ITEM_LINE) + " HTTP/1.0\r\n\r\n");
  EXPECT_EQ(HttpStatus(old.ReadToClose(3000)), 200);
}

// A client whose first bytes cannot begin a request (a browser speaking TLS to the plain port) is
// closed at once, not held until the request timeout (1 s here).
TEST_F(Limits, ConnectionThatCannotBeARequestIsClosedAtOnce) {
  Client client(port());
  // The start of a TLS ClientHello: record type 22, version 3.1, a length, handshake type 1.
  ASSERT_TRUE(client.Send(std::string("\x16\x03\x01\x00\xc8\x01\x00\x00\xc4\x03\x03", 11)));
  bool closed = false;
  EXPECT_EQ(client.ReadToClose(900, &closed), "");
  EXPECT_TRUE(closed) << "still open after 900 ms";
  ExpectStillServing("a TLS handshake");
}

// Clients that send a byte now and then never hold up the one-line requests, and are cut at the
// request timeout although they keep sending.
TEST_F(Limits, DrippingClientsAreCutAtTheTimeout) {
  std::vector<std::unique_ptr<Client>> drips;
  for (int i = 0; i < 200; ++i) {
    drips.emplace_back(new Client(quick_->port()));
    drips.back()->Send("GET / HTTP/1.1\r\nHost: x\r\nX-Slow: ");
  }
  for (int round = 0; round < 12; ++round) {  // 2.4 timeouts of a byte every fifth of one from each
    for (auto& drip : drips) send(drip->fd(), "s", 1, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (round % 4 == 0) {
      EXPECT_EQ(ReadItemPage(OneLineRequest(quick_->port(), ITEM_LINE)).title, "Brass lamp") << "dripping clients";
    }
    Pause(QUICK_TIMEOUT_MS / 5);
  }
  int open = 0;
  for (auto& drip : drips) {
    bool closed = false;
    drip->ReadToClose(200, &closed);
    if (!closed) ++open;
  }
  EXPECT_EQ(open, 0) << "connections still open after twice the request timeout";
}

// Clients that pipeline requests and then take their replies a trickle at a time are cut within
// twice the request timeout, however steadily they read; a client that reads at its own pace on
// the same server gets every reply. The server runs in this process with a small send buffer, so
// that each trickle lets it send a little more (as a machine short of socket memory does).
TEST(LimitsOfReaders, TrickleReadersAreCutAndReadersAreNot) {
  TempDir dir;
  ImportFixture(dir.path(), dir.File("r.db"), {FixtureItem{7, "Brass lamp", {"Lamps"}, "$12.50"}});
  ServerOptions options = InProcessOptions(dir.File("r.db"));
  options.threads = 2;
  options.requestTimeoutMs = 200;
  options.sendBufferBytes = 4096;
  Server server(options);
  std::string error;
  ASSERT_TRUE(server.Start(error)) << error;
  std::string request = std::string(ITEM_LINE) + " HTTP/1.1\r\nHost: x\r\n\r\n";
  std::string requests;
  for (int i = 0; i < 3000; ++i) requests += request;  // replies of far more than any socket buffer
  std::vector<std::unique_ptr<Client>> trickles;
  for (int i = 0; i < 4; ++i) {
    trickles.emplace_back(new Client(server.port(), 4096));
    ASSERT_TRUE(trickles.back()->connected());
    send(trickles.back()->fd(), requests.data(), requests.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
  }
  auto start = std::chrono::steady_clock::now();
  const int watchMs = 15 * options.requestTimeoutMs;
  std::vector<int> cutAfterMs(trickles.size(), -1);
  size_t open = trickles.size();
  char buffer[1024];
  while (open > 0 && std::chrono::steady_clock::now() - start < std::chrono::milliseconds(watchMs)) {
    for (size_t i = 0; i < trickles.size(); ++i) {  // 1 KB every 5 ms from each: about 200 KB/s
      if (cutAfterMs[i] >= 0) continue;
      ssize_t n = recv(trickles[i]->fd(), buffer, sizeof buffer, MSG_DONTWAIT);
      if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK)) {
        cutAfterMs[i] = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                             std::chrono::steady_clock::now() - start).count());
        --open;
      }
    }
    Pause(5);
  }
  for (size_t i = 0; i < trickles.size(); ++i) {
    // The bound itself (twice the timeout) is measured with many clients by bench/site/slow_readers.py.
    EXPECT_GE(cutAfterMs[i], 0) << "trickle reader " << i << " still open after " << watchMs << " ms";
    std::printf("trickle reader %zu cut after %d ms (request timeout %d ms)\n", i, cutAfterMs[i],
                options.requestTimeoutMs);
  }
  Client reader(server.port());
  std::string some = requests.substr(0, 300 * request.size());  // more replies than one connection may queue
  std::thread sender([&] { reader.Send(some); });
  size_t replies = 0;
  for (std::string reply = reader.ReadHttpReply(2000); !reply.empty(); reply = reader.ReadHttpReply(2000)) {
    if (HttpStatus(reply) == 200) ++replies;
    if (replies == 300) break;
  }
  sender.join();
  EXPECT_EQ(replies, 300u);
  server.Stop();
}

// Output queued for all connections together stays near its bound, however many clients pipeline
// without reading; a new client is still answered, and the pipelining ones get every reply once
// they read.
TEST(LimitsOfReaders, OutputForAllConnectionsIsBounded) {
  TempDir dir;
  ImportFixture(dir.path(), dir.File("b.db"), {FixtureItem{7, "Brass lamp", {"Lamps"}, "$12.50"}});
  ServerOptions options = InProcessOptions(dir.File("b.db"));
  options.threads = 2;
  options.sendBufferBytes = 4096;  // so that the replies wait in the server, not in the system
  options.maxTotalOutput = 256 * 1024;
  Server server(options);
  std::string error;
  ASSERT_TRUE(server.Start(error)) << error;
  std::string request = std::string(ITEM_LINE) + " HTTP/1.1\r\nHost: x\r\n\r\n";
  std::string requests;
  for (int i = 0; i < 400; ++i) requests += request;
  std::vector<std::unique_ptr<Client>> clients;
  for (int i = 0; i < 8; ++i) {
    clients.emplace_back(new Client(server.port(), 4096));
    ASSERT_TRUE(clients.back()->Send(requests));
  }
  size_t most = 0;
  for (int i = 0; i < 30; ++i) {
    most = std::max(most, server.queuedOutput());
    Pause(10);
  }
  // The bound, one reply for each connection and what each thread takes between two looks.
  EXPECT_GT(most, 0u);
  EXPECT_LT(most, options.maxTotalOutput + 8 * 8192 + 2 * (options.maxPendingOutput + 8192));
  Client fresh(server.port());
  ASSERT_TRUE(fresh.Send(request));
  EXPECT_EQ(HttpStatus(fresh.ReadHttpReply(2000)), 200);
  for (auto& client : clients) {
    size_t replies = 0;
    while (replies < 400 && HttpStatus(client->ReadHttpReply(2000)) == 200) ++replies;
    EXPECT_EQ(replies, 400u);
  }
  // The count follows each send, so it may come a moment after the client read the last byte.
  EXPECT_TRUE(WaitFor(2000, [&] { return server.queuedOutput() == 0; })) << server.queuedOutput() << " bytes counted";
  server.Stop();
}

// A query of one word thousands of times, of thousands of tokens or of thousands of words is
// answered at once, on the 2001 data (where one word repeated took a minute of a processor).
TEST(LimitsOfQueries, LongQueriesAreAnsweredAtOnce) {
  SiteProcess site(Catalog2001(), CLOCK_2001);
  ASSERT_GT(site.port(), 0);
  std::string repeated, dashed, distinct;
  while (repeated.size() < 7900) repeated += repeated.empty() ? "a" : "+a";
  while (dashed.size() < 7900) dashed += dashed.empty() ? "a" : "-a";
  for (int i = 0; distinct.size() < 7900; ++i) distinct += (i > 0 ? "+" : "") + std::string("w") + std::to_string(i);
  for (const std::string& query : {repeated, dashed, distinct}) {
    for (const char* titleOnly : {"y", "n"}) {
      Client client(site.port());
      client.Send("GET /cgi-bin/texis/ebay/results.html?query=" + query + "&titleonly=" + titleOnly + "\n");
      bool closed = false;
      std::string page = client.ReadToClose(5000, &closed);
      EXPECT_TRUE(closed) << query.substr(0, 20) << " titleonly=" << titleOnly;
      EXPECT_NE(page.find("Items matching"), std::string::npos) << query.substr(0, 20);
    }
  }
  // One "a" is the same search as thousands of them.
  EXPECT_EQ(HarvestItemNumbers(OneLineRequest(site.port(), "GET /cgi-bin/texis/ebay/results.html?query=" + repeated)),
            HarvestItemNumbers(OneLineRequest(site.port(), "GET /cgi-bin/texis/ebay/results.html?query=a")));
  std::string many = OneLineRequest(site.port(), "GET /cgi-bin/texis/ebay/results.html?query=" + distinct);
  EXPECT_NE(many.find("Only the first 20 words were looked for"), std::string::npos);
}

}  // namespace
