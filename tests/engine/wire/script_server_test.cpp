// The scripted server against a plain socket client: what it records and how it replies.
#include <gtest/gtest.h>

#include <string>

#include "pages.h"
#include "scrape/item_page.h"
#include "scrape/scrape_record.h"
#include "script_server.h"
#include "wire_case.h"

namespace {

// `count` and `text` mean what the kind makes of them: for AWAIT the text is the status and the
// count its occurrence. `number` and `fields` keep their defaults.
ReplyStep Step(ReplyStep::Kind kind, int count = 0, const std::string& text = "") {
  ReplyStep s;
  s.kind = kind;
  s.count = count;
  s.text = text;
  return s;
}

ServeRule Rule(const std::string& pattern, std::vector<ReplyStep> steps, bool once = false) {
  ServeRule r;
  r.pattern = pattern;
  r.steps = std::move(steps);
  r.once = once;
  return r;
}

// Reads until the server ends the connection; `ended` says how: 0 orderly, -1 reset.
std::string ReadAll(WireSocket s, int* ended = nullptr) {
  std::string out;
  char buffer[8192];
  for (;;) {
    int n = ReceiveSome(s, buffer, sizeof buffer);
    if (n <= 0) {
      // Passes on the last result of ReceiveSome, which tells an orderly end from a reset.
      if (ended) *ended = n;
      return out;
    }
    out.append(buffer, static_cast<size_t>(n));
  }
}

// Returns only when the server ends the connection, so it does not suit a rule with HOLD, where
// the client has to close first.
std::string Ask(ScriptServer& server, const std::string& request, int* ended = nullptr) {
  WireSocket s = ConnectToLoopback(server.Port());
  EXPECT_NE(s, NO_WIRE_SOCKET);
  SendAll(s, request.data(), request.size());
  std::string reply = ReadAll(s, ended);
  CloseWireSocket(s);
  return reply;
}

TEST(ScriptServer, RecordsEachRequestByteForByteAndRepliesByFirstMatchingRule) {
  ScriptServer server;
  ASSERT_TRUE(server.Start({Rule("GET /p*", {Step(ReplyStep::TEXT, 0, "one")}, true),
                            Rule("GET /p*", {Step(ReplyStep::TEXT, 0, "two\r\n\x01")})}));
  EXPECT_EQ(Ask(server, "GET /page1\n"), "one");
  // The same request gets the second rule because the first was used up by its one match.
  EXPECT_EQ(Ask(server, "GET /page1\n"), "two\r\n\x01");
  EXPECT_EQ(Ask(server, "GET /other \r\n"), "");  // no rule: nothing, then the close
  // The client can see the end of its reply before the server has finished with the connection;
  // the barrier waits for that, so the records are final.
  ASSERT_TRUE(server.Barrier(5000));
  std::vector<ReceivedRequest> r = server.Requests();
  ASSERT_EQ(r.size(), 3u);
  EXPECT_EQ(r[0].bytes, "GET /page1\n");
  EXPECT_EQ(r[2].bytes, "GET /other \r\n");
  EXPECT_FALSE(r[0].closedByPeer);
}

TEST(ScriptServer, PatternsMatchTheLineWithoutItsLineFeed) {
  EXPECT_TRUE(PatternMatches("GET /a*&skip=0", "GET /a?x=1&skip=0\n"));
  // The star may take any run, but the pattern must end where the line ends, and "&skip=0" does
  // not fit "&skip=100".
  EXPECT_FALSE(PatternMatches("GET /a*&skip=0", "GET /a?x=1&skip=100\n"));
  EXPECT_TRUE(PatternMatches("(none)", ""));
  EXPECT_FALSE(PatternMatches("(none)", "GET /\n"));
  // The carriage return is left over after the pattern's last byte, so the match fails.
  EXPECT_FALSE(PatternMatches("GET /", "GET /\r\n"));
}

TEST(ScriptServer, SizeCutsOrPadsAndSendWaitsForTheAwaitedStatus) {
  ScriptServer server;
  // The text is cut to "012345" and four bytes go out. After the status the body is padded to 100
  // bytes, and the end of the rule sends the rest.
  ASSERT_TRUE(server.Start({Rule("GET /", {Step(ReplyStep::TEXT, 0, "0123456789"), Step(ReplyStep::SIZE, 6),
                                           Step(ReplyStep::SEND, 4), Step(ReplyStep::AWAIT, 1, "go"),
                                           Step(ReplyStep::SIZE, 100)})}));
  WireSocket s = ConnectToLoopback(server.Port());
  ASSERT_NE(s, NO_WIRE_SOCKET);
  SendAll(s, "GET /\n", 6);
  char buffer[200];
  // A stream may deliver the four bytes in pieces, so they are collected in a loop. Asking for no
  // more than is missing leaves later bytes for the check below.
  int got = 0;
  while (got < 4) got += ReceiveSome(s, buffer + got, 4 - got);
  EXPECT_EQ(std::string(buffer, 4), "0123");
  EXPECT_FALSE(WaitReadable(s, 50));  // nothing more until the status is shown
  server.NoteStatus("go");
  std::string rest = ReadAll(s);
  CloseWireSocket(s);
  // 100 bytes less the 4 already read. They begin with "45", the part of the cut text that was
  // held back, and the other 94 are filler.
  ASSERT_EQ(rest.size(), 96u);
  EXPECT_EQ(rest.substr(0, 2), "45");
  EXPECT_EQ(rest.find("Item&item="), std::string::npos);
}

TEST(ScriptServer, ResetEndsTheConnectionWithAnError) {
  ScriptServer server;
  ASSERT_TRUE(server.Start({Rule("GET /", {Step(ReplyStep::RESET)})}));
  int ended = 0;
  Ask(server, "GET /\n", &ended);
  EXPECT_EQ(ended, -1);
}

TEST(ScriptServer, HoldKeepsTheConnectionUntilThePeerClosesIt) {
  ScriptServer server;
  // No SEND step is needed for "abc": HOLD sends what is left before it starts waiting.
  ASSERT_TRUE(server.Start({Rule("GET /", {Step(ReplyStep::TEXT, 0, "abc"), Step(ReplyStep::HOLD)})}));
  WireSocket s = ConnectToLoopback(server.Port());
  SendAll(s, "GET /\n", 6);
  char buffer[3];
  int got = 0;
  while (got < 3) got += ReceiveSome(s, buffer + got, 3 - got);
  // The only server thread is busy with the held connection, so the barrier is not reached and
  // times out.
  EXPECT_FALSE(server.Barrier(100));
  CloseWireSocket(s);
  // Closing the client's end releases the thread. The earlier barrier may still be queued and
  // count for this one, but either is served only after the held connection has ended.
  EXPECT_TRUE(server.Barrier(5000));
  ASSERT_EQ(server.Requests().size(), 1u);
  EXPECT_TRUE(server.Requests()[0].closedByPeer);
}

TEST(ScriptServer, AConnectionClosedBeforeAnyRequestIsRecordedEmpty) {
  ScriptServer server;
  // No rules are needed, since a connection without a request line is not matched against them.
  ASSERT_TRUE(server.Start({}));
  CloseWireSocket(ConnectToLoopback(server.Port()));
  ASSERT_TRUE(server.Barrier(5000));
  ASSERT_EQ(server.Requests().size(), 1u);
  EXPECT_EQ(server.Requests()[0].bytes, "");
  EXPECT_TRUE(server.Requests()[0].closedByPeer);
}

TEST(GeneratedPages, ItemPageYieldsItsValuesToTheItemPageCommand) {
  std::string page = MakeItemPage({{"title", "Blue vase"}, {"price", "1,234.50"}, {"bids", "12"},
                                   {"left", "2 days, 5 hours"}, {"ends", "05/20/99 10:00"}, {"feedback", "57"}},
                                  7);
  // This is the shared global record, not a copy, so what the test leaves in it stays there for
  // later users.
  ScrapeRecord& r = scrapeRecord;
  LoadItemPageCommand(r, page.c_str());
  ClearScrapeRecord(r);
  ASSERT_EQ(RunScrapeCommand(r), 1);
  ASSERT_NE(r.strings[ITEM_TITLE_SLOT], nullptr);
  EXPECT_STREQ(r.strings[ITEM_TITLE_SLOT], "Blue vase");
  // The test frees the title string itself and clears the slot, so the shared record does not keep
  // a pointer to freed memory.
  GlobalFree(r.strings[ITEM_TITLE_SLOT]);
  r.strings[ITEM_TITLE_SLOT] = nullptr;
  // The comma in "1,234.50" is skipped as a thousands separator.
  EXPECT_EQ(r.floats[ITEM_PRICE_SLOT], 1234.5);
  EXPECT_EQ(r.integers[ITEM_BIDS_SLOT], 12);
  // 2 days are 2880 minutes and 5 hours are 300, together 3180.
  EXPECT_EQ(r.integers[ITEM_MINUTES_SLOT], 3180);
  // The date is packed as year, month, day: 05/20/99 becomes 990520.
  EXPECT_EQ(r.integers[ITEM_END_DATE_SLOT], 990520);
  EXPECT_EQ(r.integers[ITEM_FEEDBACK_SLOT], 57);
  // Without a "title" field the visible title is made from the item number.
  EXPECT_NE(MakeItemPage({}, 4242).find("<b>Lot 4242<"), std::string::npos);
}

TEST(GeneratedPages, LinkLinesCarryOneNumberEach) {
  std::string page = MakeLinkLines(3, 98);
  // The closing quote is part of the search, so 98 is not found inside a longer number such as
  // 980.
  EXPECT_NE(page.find("Item&item=98\""), std::string::npos);
  EXPECT_NE(page.find("Item&item=100\""), std::string::npos);
  size_t count = 0;
  for (size_t at = page.find("Item&item="); at != std::string::npos; at = page.find("Item&item=", at + 1)) ++count;
  EXPECT_EQ(count, 3u);
}

TEST(WireCaseText, EscapesRoundTrip) {
  EXPECT_EQ(Unescape("a\\nb\\r\\x01\\x7f\\\\"), std::string("a\nb\r\x01\x7f\\"));
  // Escape writes hex digits in upper case while Unescape also takes lower case, so \x7f comes
  // back as \x7F: the bytes survive the round trip, the spelling need not.
  EXPECT_EQ(Escape(std::string("a\nb\r\x01\x7f\\")), "a\\nb\\r\\x01\\x7F\\\\");
}

}  // namespace
