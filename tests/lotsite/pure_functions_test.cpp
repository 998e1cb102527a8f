// The site's pure functions, each against a table of cases: percent-decoding, query parameters,
// keyword queries, index tokens, dollar amounts both ways, UTF-8 to Windows-1252, the escaping of
// echoed text, clock texts, access log lines and the request protocol of one connection.
#include <gtest/gtest.h>

#include "http/access_log.h"
#include "windows1252.h"
#include "pages/html.h"
#include "http/http_session.h"
#include "pages/router.h"
#include "catalog/site_time.h"
#include "loaders/xml_import.h"

namespace {

// Runs the parsing, escaping and formatting functions in-process, with no server or socket. Most
// tests hold a table of inputs with expected results and loop over it, putting the input in the
// failure message. Two helpers join functions as the site's requests need them: one passes a raw
// query string through parameter parsing into a keyword query, the other gives a chunk of bytes to
// the request protocol and records the output, the input left over, the routed targets and the
// logged statuses. The protocol tests at the end read that record.
TEST(PureFunctions, PercentDecode) {
  struct Case {
    const char* in;
    // A std::string, because "%00x" decodes to two bytes of which the first is NUL; a C string
    // would end there.
    std::string out;
  } cases[] = {
      {"a+b", "a b"},         {"a%20b", "a b"},  {"%41%62", "Ab"},        {"%4a%4A", "JJ"},
      {"%", "%"},             {"%4", "%4"},      {"%zz", "%zz"},          {"100%", "100%"},
      {"%00x", std::string("\0x", 2)},           {"%%41", "%A"},          {"%2B", "+"},
      {"%e9", "\xe9"},        {"", ""},
  };
  // A percent sign without two hex digits after it stays: in "%%41" the first is kept and the rest
  // becomes "A". An encoded plus must come out as a plus, so blanks can't be made from pluses
  // after decoding.
  for (const Case& c : cases) EXPECT_EQ(PercentDecode(c.in), c.out) << c.in;
}

TEST(PureFunctions, ParseQueryTakesTheFirstOfRepeatedParameters) {
  using Map = std::map<std::string, std::string>;
  // Splitting comes before decoding, so "q=a%26b%3Dc" is one parameter with the value "a&b=c". The
  // first raw "=" ends the name, empty pieces between ampersands are dropped, and a name without
  // "=" gets an empty value.
  struct Case {
    const char* in;
    Map out;
  } cases[] = {
      {"", {}},
      {"a=1&b=2", {{"a", "1"}, {"b", "2"}}},
      {"a=1&a=2", {{"a", "1"}}},
      {"ViewItem&item=7", {{"ViewItem", ""}, {"item", "7"}}},
      {"&&x=&", {{"x", ""}}},
      {"q=a%26b%3Dc", {{"q", "a&b=c"}}},
      {"k%3D=v=w", {{"k=", "v=w"}}},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseQuery(c.in), c.out) << c.in;
}

TEST(PureFunctions, IndexTokens) {
  using Tokens = std::vector<std::string>;
  // Symbols, the underscore among them, part tokens and leave no empty ones: "L@@K" gives "l" and
  // "k". The byte 0xE9 belongs to a word, as text here is Windows-1252.
  struct Case {
    const char* in;
    Tokens out;
  } cases[] = {
      {"Red CAR", {"red", "car"}}, {"(big)", {"big"}},       {"a-b_c", {"a", "b", "c"}},
      {"caf\xe9", {"caf\xe9"}},   {"!!!", {}},                {"", {}},
      {"x1y2", {"x1y2"}},         {"L@@K", {"l", "k"}},
  };
  for (const Case& c : cases) EXPECT_EQ(IndexTokens(c.in), c.out) << c.in;
}

// Cases go through ParseQuery first, so they are written encoded, with "+" for a blank.
KeywordQuery QueryOf(const std::string& parameters) { return KeywordQueryFrom(ParseQuery(parameters)); }

TEST(PureFunctions, KeywordQueryWordsRepeatedOnceAndAtMostTwenty) {
  using Words = std::vector<std::vector<std::string>>;
  // The first string has 25 different words, of which 20 are kept and 5 counted as left out. The
  // second repeats one word 4000 times, and repeats are dropped without being counted.
  std::string many, repeated;
  for (int i = 0; i < 25; ++i) many += (i > 0 ? "+w" : "w") + std::to_string(i);
  for (int i = 0; i < 4000; ++i) repeated += i > 0 ? "+a" : "a";
  struct Case {
    std::string parameters;
    size_t words;
    int leftOut;
    // True when something was typed but no token came of it; blanks alone, as in "+++", count as
    // an empty query.
    bool onlySymbols;
  } cases[] = {
      {"query=red+car", 2, 0, false},
      {"query=red+RED+red", 1, 0, false},
      {"query=" + repeated, 1, 0, false},
      {"query=" + std::string(3999, 'a').replace(1, 3997, std::string(3997, '-')), 1, 0, false},
      {"query=" + many, 20, 5, false},
      {"query=%21%40%23+%24", 0, 0, true},
      {"query=", 0, 0, false},
      {"query=+++", 0, 0, false},
      {"other=1", 0, 0, false},
  };
  for (const Case& c : cases) {
    // Each word is a list of tokens. The case of one "a", 3997 dashes and another "a" has no blank
    // in it, so it is one word.
    KeywordQuery q = QueryOf(c.parameters);
    EXPECT_EQ(q.words.size(), c.words) << c.parameters.substr(0, 60);
    EXPECT_EQ(q.wordsLeftOut, c.leftOut) << c.parameters.substr(0, 60);
    EXPECT_EQ(q.onlySymbols, c.onlySymbols) << c.parameters.substr(0, 60);
  }
  // One word made of thousands of tokens is a phrase cut to twenty of them.
  std::string dashed;
  // The limit counts tokens, not just words: 2000 less the 20 kept gives the 1980 left out.
  for (int i = 0; i < 2000; ++i) dashed += i > 0 ? "-a" : "a";
  KeywordQuery phrase = QueryOf("query=" + dashed);
  ASSERT_EQ(phrase.words.size(), 1u);
  EXPECT_EQ(phrase.words[0].size(), static_cast<size_t>(MAX_QUERY_WORDS));
  EXPECT_EQ(phrase.wordsLeftOut, 1980);
  // Words keep the order in which they first came.
  EXPECT_EQ(QueryOf("query=red+car+red").words, (Words{{"red"}, {"car"}}));
  // A word cut at the limit that becomes a word the query has is left out too.
  std::string nineteen = "a";
  // The words "a" and w1 to w18 use 19 of the 20 places. "a-b" has room for one token, is cut to
  // "a", and that is already in the query, so 19 words remain.
  for (int i = 1; i < 19; ++i) nineteen += "+w" + std::to_string(i);
  KeywordQuery cut = QueryOf("query=" + nineteen + "+a-b");
  EXPECT_EQ(cut.words.size(), 19u);
  EXPECT_EQ(cut.wordsLeftOut, 1);
}

TEST(PureFunctions, KeywordQueryNumbersCannotOverflow) {
  struct Case {
    const char* parameters;
    // A maxCents of -1 means no upper limit. The count is what remains of maxRecordsReturned after
    // the skip, so equal values of 999999999999999999 leave 0.
    int64_t offset, count, minCents, maxCents;
  } cases[] = {
      {"skip=999999999999999999&maxRecordsReturned=999999999999999999", 999999999999999999, 0, 0, -1},
      {"skip=99999999999999999999", 0, 50, 0, -1},  // no number of 64 bits: the default
      {"skip=-5&maxRecordsPerPage=-1", 0, 50, 0, -1},
      {"maxRecordsPerPage=100000000000000000000", 0, 50, 0, -1},
      {"minPrice=1e300&maxPrice=1e300", 0, 50, 100000000000000000, -1},
      {"minPrice=-5&maxPrice=nan", 0, 50, 0, -1},
      {"minPrice=10.005&maxPrice=10.004", 0, 50, 1001, 1000},
  };
  // Unusable numbers fall back to the defaults, and a huge minimum is held at 100000000000000000
  // cents. In the last case a minimum of 1000.5 cents becomes 1001 and a maximum of 1000.4 becomes
  // 1000; the crossed limits are kept as they are, not swapped.
  for (const Case& c : cases) {
    KeywordQuery q = QueryOf(c.parameters);
    EXPECT_EQ(q.offset, c.offset) << c.parameters;
    EXPECT_EQ(q.count, c.count) << c.parameters;
    EXPECT_EQ(q.minCents, c.minCents) << c.parameters;
    EXPECT_EQ(q.maxCents, c.maxCents) << c.parameters;
  }
}

TEST(PureFunctions, ParseDollars) {
  // Digits past the cents are cut, not rounded: "3.456" gives 345. A blank may come before the
  // amount but not after it, and a sum too large for the type is refused instead of wrapping.
  struct Case {
    const char* in;
    bool ok;
    int64_t cents;
  } cases[] = {
      {"$1,234.50", true, 123450}, {"12", true, 1200},    {"$0.5", true, 50},   {".99", true, 99},
      {" $3.456", true, 345},      {"$", false, 0},       {"", false, 0},       {"-5", false, 0},
      {"1.2.3", false, 0},         {"$5 ", false, 0},     {"abc", false, 0},
      {"999999999999999999999", false, 0},                {"$100,000,000,000.00", true, 10000000000000},
  };
  for (const Case& c : cases) {
    int64_t cents = -1;
    EXPECT_EQ(ParseDollars(c.in, cents), c.ok) << c.in;
    // The amount is compared on success alone; after a refusal its value is not specified here.
    if (c.ok) {
      EXPECT_EQ(cents, c.cents) << c.in;
    }
  }
}

TEST(PureFunctions, AuctionTextHandsOnOnlyWholeValidItems) {
  const std::string item7 = "<Item ItemID=\"7\"><Name>x</Name><Currently>$1.00</Currently></Item>";
  // Item numbers must lie from 1 to 2147483647, the largest signed 32-bit value, and the root
  // element must be Items: under Auctions even a valid item is not handed on.
  struct Case {
    std::string text;
    bool ok;
    std::vector<int64_t> ids;
  } cases[] = {
      {"<Items>" + item7 + "</Items>", true, {7}},
      {"<Items>" + item7 + "<Item/></Items>", false, {7}},  // an empty item without an id: refused
      {"<Items><Item ItemID=\"0\"/></Items>", false, {}},
      {"<Items><Item ItemID=\"2147483648\"></Item></Items>", false, {}},
      {"<Items>" + item7 + "<Item ItemID=\"8\"><Currently>free</Currently></Item></Items>", false, {7}},
      {"<Auctions>" + item7 + "</Auctions>", false, {}},
      {"<Items>" + item7, false, {7}},  // cut short: what came whole was handed on, the file refused
  };
  for (const Case& c : cases) {
    std::vector<int64_t> ids;
    std::string error;
    // Items reach the callback while the text is still being read, so a false result can follow
    // items already delivered. A caller that wants all or nothing has to undo them itself.
    bool ok = ReadAuctionText("t.xml", c.text, [&](const CatalogItem& item) {
      ids.push_back(item.id);
      return true;
    }, error);
    EXPECT_EQ(ok, c.ok) << c.text;
    EXPECT_EQ(ids, c.ids) << c.text;
    if (!ok) {
      // The message starts with the name given as first argument, so a reader can tell which file
      // was refused.
      EXPECT_EQ(error.compare(0, 6, "t.xml:"), 0) << error;
    }
  }
}

// Outside text in a message: a few dozen characters at most, cut between characters, and no
// byte that a terminal acts on (C0 and C1 controls, DEL) or that is no UTF-8 left as it was.
TEST(PureFunctions, QuoteForMessage) {
  // The limit is 40 characters before escaping, not bytes. With 39 x and two euro signs the cut
  // falls after the first euro, and the note gives the whole input's 39 + 3 + 3 = 45 bytes. A
  // hundred carriage returns give 40 escapes, 80 bytes long. The literal after \x9B is split
  // because the digits "31" would otherwise be read as part of the hex escape.
  struct Case {
    std::string in, out;
  } cases[] = {
      {"", ""},
      {"1043374545", "1043374545"},
      {"caf\xC3\xA9 \xE2\x82\xAC", "caf\xC3\xA9 \xE2\x82\xAC"},
      {"a\rb\nc\td\x1b[2J\x7f", "a\\rb\\nc\\td\\x1b[2J\\x7f"},
      {"back\\slash", "back\\\\slash"},
      {"\xC2\x9B" "31m \xC2\x85 \xC2\xA0", "\\u009b31m \\u0085 \xC2\xA0"},     // C1 controls; no-break space kept
      {"\xff\xdb\x25 \xe0\xa4 \xC2", "\\xff\\xdb% \\xe0\\xa4 \\xc2"},         // no UTF-8: each byte escaped
      {std::string(40, 'x'), std::string(40, 'x')},
      {std::string(41, 'x'), std::string(40, 'x') + "... (41 bytes)"},
      {std::string(39, 'x') + "\xE2\x82\xAC\xE2\x82\xAC", std::string(39, 'x') + "\xE2\x82\xAC... (45 bytes)"},
      {std::string(100, '\r'), [] { std::string r; for (int i = 0; i < 40; ++i) r += "\\r"; return r; }() + "... (100 bytes)"},
  };
  for (const Case& c : cases) EXPECT_EQ(QuoteForMessage(c.in), c.out) << c.in;
}

TEST(PureFunctions, FormatDollarsAndCounts) {
  // Two cases need care with the sign: -5 has no whole dollars to carry it, since -5 / 100 is 0,
  // and INT64_MIN has no positive counterpart in 64 bits.
  struct Case {
    int64_t cents;
    const char* text;
  } cases[] = {
      {0, "0.00"},        {5, "0.05"},           {-5, "-0.05"},         {-123456, "-1,234.56"},
      {100, "1.00"},      {123456789, "1,234,567.89"},                  {99999, "999.99"},
      {INT64_MIN, "-92,233,720,368,547,758.08"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatDollars(c.cents), c.text) << c.cents;
  EXPECT_EQ(CountOf(1, "item", "items"), "1 item");
  // Zero takes the plural.
  EXPECT_EQ(CountOf(0, "item", "items"), "0 items");
  EXPECT_EQ(CountOf(2, "file", "files"), "2 files");
}

TEST(PureFunctions, Windows1252FromUtf8) {
  // A valid character that the code page lacks gives one "?", however many bytes it has. Broken
  // input gives one for each bad byte, and reading goes on right after it, so the "(" behind a
  // lone 0xC3 survives.
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"plain", "plain"},
      {"caf\xC3\xA9", "caf\xE9"},
      {"\xE2\x82\xAC", "\x80"},      // euro sign
      {"\xE4\xB8\xAD", "?"},         // not in the code page
      {"\xC3", "?"},                 // cut short
      {"\xC3(", "?("},               // bad continuation
      {"\xFF\xFE", "??"},
      {"\xF0\x9F\x98\x80!", "?!"},   // four bytes
      {"\xC2\x81", "\x81"},          // a C1 control: the unassigned byte of the same value
      {"\xC1\x81", "??"},            // an overlong "A" is not UTF-8
  };
  for (const Case& c : cases) EXPECT_EQ(Windows1252FromUtf8(c.in), c.out) << c.in;
}

TEST(PureFunctions, EchoedTextCannotHoldTheItemTokenOrControlBytes) {
  struct Case {
    std::string in;
    // An ampersand is escaped in text and attributes just where "item=" follows, so "Q&A" stays as
    // typed. Attributes escape the double quote as well. The title form leaves even "&item="
    // alone, so the functions can't be exchanged for one another.
    std::string text, attribute, itemTitle;
  } cases[] = {
      {"Item&item=4242", "Item&amp;item=4242", "Item&amp;item=4242", "Item&item=4242"},
      {"a<b>\"c\"", "a&lt;b&gt;\"c\"", "a&lt;b&gt;&quot;c&quot;", "a&lt;b&gt;\"c\""},
      {"Q&A &amp;", "Q&A &amp;", "Q&A &amp;", "Q&A &amp;"},
      {std::string("nul\0here", 8), "nul here", "nul here", "nul here"},
      {"\x01\x1f\x7f\t\r\n", "   \t\r\n", "   \t\r\n", "   \t\r\n"},
      {std::string("&\0item=", 7), "& item=", "& item=", "& item="},
      {"\x80\xe9", "\x80\xe9", "\x80\xe9", "\x80\xe9"},
  };
  // Control bytes turn into blanks and are not removed: with the NUL in "&\0item=" simply dropped,
  // the two halves would join into the very token that must not appear. Strings with a NUL are
  // built with an explicit length for the same reason that C strings end at it.
  for (const Case& c : cases) {
    std::string text, attribute, title;
    AppendText(text, c.in);
    AppendAttribute(attribute, c.in);
    AppendItemTitle(title, c.in);
    EXPECT_EQ(text, c.text) << c.in;
    EXPECT_EQ(attribute, c.attribute) << c.in;
    EXPECT_EQ(title, c.itemTitle) << c.in;
  }
}

TEST(PureFunctions, ClockTextsOnlyForMomentsThatExist) {
  // Century years are leap years when 400 divides them, so February 29 exists in 2000 but not in
  // 1900. Hour 24 and second 60 are refused, as is anything after the seconds.
  struct Case {
    const char* text;
    bool ok;
  } cases[] = {
      {"2001-12-20 00:00:01", true},  {"2000-02-29 12:00:00", true},  {"2001-02-29 12:00:00", false},
      {"1900-02-29 00:00:00", false}, {"2001-04-31 00:00:00", false}, {"2001-12-20 24:00:00", false},
      {"2001-12-20 23:59:60", false}, {"2001-13-01 00:00:00", false}, {"2001-00-10 00:00:00", false},
      {"2001-12-20 00:00:01x", false}, {"yesterday", false},          {"2001-12-20", false},
  };
  for (const Case& c : cases) {
    SiteTime t = 0;
    EXPECT_EQ(ParseClockText(c.text, t), c.ok) << c.text;
  }
  SiteTime t = 0;
  ASSERT_TRUE(ParseAuctionTime("Dec-20-01 00:00:01", t));
  // Both text forms lead to the same moment: "01" is read as 2001, and the clock form gives it
  // back in full.
  EXPECT_EQ(FormatClockText(t), "2001-12-20 00:00:01");
  EXPECT_FALSE(ParseAuctionTime("Feb-30-01 00:00:00", t));
}

TEST(PureFunctions, AccessLogLinesInTheCommonLogFormat) {
  SiteTime t = 0;
  ASSERT_TRUE(ParseClockText("2001-12-20 09:05:03", t));
  struct Case {
    // Seconds from UTC, used for the zone suffix alone: the clock reads 09:05:03 in all cases, so
    // the time passed in is local already. For example -7 * 3600 - 1800 gives "-0730".
    int64_t offset;
    std::string line;
    int status;
    size_t bytes;
    std::string out;
  } cases[] = {
      {0, "GET / HTTP/1.1", 200, 5120, "1.2.3.4 - - [20/Dec/2001:09:05:03 +0000] \"GET / HTTP/1.1\" 200 5120"},
      {-7 * 3600 - 1800, "GET /x", 404, 10, "1.2.3.4 - - [20/Dec/2001:09:05:03 -0730] \"GET /x\" 404 10"},
      {3600, "FOO", 400, 0, "1.2.3.4 - - [20/Dec/2001:09:05:03 +0100] \"FOO\" 400 -"},
      {0, "GET /\"a\\b\x01\xff", 400, 0,
       "1.2.3.4 - - [20/Dec/2001:09:05:03 +0000] \"GET /\\\"a\\\\b\\x01\\xFF\" 400 -"},
  };
  // A size of zero is written as "-". Quotes and backslashes get a backslash and other odd bytes
  // become \x01 or \xFF, so a request can't end its quoted field early or break the line.
  for (const Case& c : cases) EXPECT_EQ(AccessLogLine("1.2.3.4", t, c.offset, c.line, c.status, c.bytes), c.out);
}

// The request protocol, without sockets: what one chunk of input gives.
struct Exchange {
  std::string out;
  std::string left;  // input not taken yet
  SessionResult result;
  // Targets in the order they were answered; a request refused by the protocol adds none.
  std::vector<std::string> routed;
  std::vector<int> statuses;  // as the access log hears them
};

// Calls ProcessInput once. The body made by the route hook names the target, so the output shows
// which request was answered.
Exchange Feed(const std::string& input, const SessionLimits& limits = SessionLimits()) {
  Exchange e;
  SessionHooks hooks;
  hooks.route = [&](const std::string& target) {
    e.routed.push_back(target);
    Page page;
    page.body = "<page " + target + ">";
    return page;
  };
  hooks.access = [&](const std::string&, int status, size_t) { e.statuses.push_back(status); };
  // ProcessInput removes what it has taken from the string it is given, so it works on a copy and
  // the remainder can be checked.
  e.left = input;
  e.result = ProcessInput(e.left, e.out, hooks, limits);
  return e;
}

TEST(PureFunctions, RequestProtocol) {
  // Longer than the 8 KiB allowed for a request line. How it is refused depends on the version: a
  // one-line client gets silence, an HTTP client a 414 status line.
  std::string longTarget = "/" + std::string(9000, 'a');
  struct Case {
    std::string input;
    std::string outStart;  // "" for no reply at all
    // WAITING covers both an unfinished request and a kept-alive connection after its reply.
    // Oversized headers are refused with 431 even when their end has not come, so waiting for it
    // can't fill the memory.
    SessionResult result;
    int status;            // what the access log hears; 0 for nothing
  } cases[] = {
      {"GET /x\n", "<page /x>", SessionResult::DONE, 200},  // nothing after the line: closed at once
      {"GET /x\r\n", "<page /x>", SessionResult::DONE, 200},
      {"GET /x\nHost: y\n\n", "<page /x>", SessionResult::CLOSE, 200},  // bytes after it: drained first
      {"GET /x", "", SessionResult::WAITING, 0},
      {"GET x\n", "", SessionResult::DONE, 400},
      {"hello\n", "", SessionResult::DONE, 400},
      {"GET " + longTarget + "\n", "", SessionResult::CLOSE, 414},
      {"GET " + longTarget + " HTTP/1.1\r\nHost: x\r\n\r\n", "HTTP/1.1 414 URI Too Long\r\n", SessionResult::CLOSE, 414},
      {"GET " + longTarget + " HTTP/1.0\r\n\r\n", "HTTP/1.0 414 ", SessionResult::CLOSE, 414},
      {"GET " + longTarget, "", SessionResult::WAITING, 0},     // may still become HTTP
      {std::string(9000, 'G'), "", SessionResult::CLOSE, 400},  // cannot
      // What cannot begin a request line is refused at once, without waiting for more.
      {std::string("\x16\x03\x01\x02\x00\x01", 6), "", SessionResult::CLOSE, 400},  // a TLS ClientHello
      {"SSH-2.0-OpenSSH_9.2", "", SessionResult::CLOSE, 400},
      {"get /x", "", SessionResult::CLOSE, 400},
      {"GET x", "", SessionResult::CLOSE, 400},
      {"GET  /x", "", SessionResult::CLOSE, 400},
      {"G", "", SessionResult::WAITING, 0},
      {"GET ", "", SessionResult::WAITING, 0},
      {"GET htt", "", SessionResult::WAITING, 0},
      {"\r", "", SessionResult::WAITING, 0},
      // Headers that could be read two ways.
      {"GET / HTTP/1.1\r\nHost: x\r\nHost: y\r\n\r\n", "HTTP/1.1 400 ", SessionResult::CLOSE, 400},
      {"GET / HTTP/1.1\r\nHost: x\r\nhost: x\r\n\r\n", "HTTP/1.1 400 ", SessionResult::CLOSE, 400},
      {std::string("GET / HTTP/1.1\r\nHost: x\r\nX-A: a\0b\r\n\r\n", 37), "HTTP/1.1 400 ", SessionResult::CLOSE, 400},
      {"GET / HTTP/1.1\r\nHost: x\r\nX-A: a\rX-B: b\r\n\r\n", "HTTP/1.1 400 ", SessionResult::CLOSE, 400},
      {"GET / HTTP/1.1\r\nHost: x\ry\r\n\r\n", "HTTP/1.1 400 ", SessionResult::CLOSE, 400},
      {"GET / HTTP/1.1\r\nHost: x\r\n\r\n", "HTTP/1.1 200 OK\r\n", SessionResult::WAITING, 200},
      {"GET / HTTP/1.1\r\n\r\n", "HTTP/1.1 400 ", SessionResult::CLOSE, 400},
      {"GET / HTTP/1.0\r\n\r\n", "HTTP/1.0 200 ", SessionResult::CLOSE, 200},
      {"GET / / HTTP/1.1\r\nHost: x\r\n\r\n", "HTTP/1.1 400 ", SessionResult::CLOSE, 400},
      {"GET / HTTP/1.1\r\nHost: x\r\nX-Pad: " + std::string(70000, 'p') + "\r\n\r\n", "HTTP/1.1 431 ",
       SessionResult::CLOSE, 431},
      {"GET / HTTP/1.1\r\nHost: x\r\nX-Pad: " + std::string(70000, 'p'), "HTTP/1.1 431 ", SessionResult::CLOSE, 431},
      {"GET / HTTP/1.1\r\nHost: x\r\n", "", SessionResult::WAITING, 0},
      {"DELETE / HTTP/1.1\r\nHost: x\r\n\r\n", "HTTP/1.1 405 ", SessionResult::CLOSE, 405},
  };
  for (const Case& c : cases) {
    Exchange e = Feed(c.input);
    std::string shown = c.input.substr(0, 50);
    EXPECT_EQ(e.out.compare(0, c.outStart.size(), c.outStart), 0) << shown << " -> " << e.out.substr(0, 50);
    // An empty prefix matches any output, so silence has to be checked separately.
    if (c.outStart.empty()) {
      EXPECT_EQ(e.out, "") << shown;
    }
    EXPECT_EQ(e.result, c.result) << shown;
    // Comparing whole lists also catches a request that is logged twice.
    EXPECT_EQ(e.statuses, c.status == 0 ? std::vector<int>{} : std::vector<int>{c.status}) << shown;
  }
}

TEST(PureFunctions, PipelinedRequestsStopWhileTheirRepliesWaitUnread) {
  std::string request = "GET /p HTTP/1.1\r\nHost: x\r\n\r\n";
  std::string input;
  for (int i = 0; i < 100; ++i) input += request;
  SessionLimits limits;
  limits.maxPendingOutput = 1000;
  Exchange e = Feed(input, limits);
  // WAITING with complete requests still in the input: the caller has to call again once output
  // has drained, and not just when new bytes arrive.
  EXPECT_EQ(e.result, SessionResult::WAITING);
  EXPECT_GE(e.out.size(), limits.maxPendingOutput);
  // The requests are identical, so the average is the size of one reply. If that were 150 bytes,
  // six replies (900) would be under the limit of 1000, the seventh (1050) would stop the loop,
  // and 93 requests would be left.
  size_t oneReply = e.out.size() / e.routed.size();
  EXPECT_LT(e.out.size(), limits.maxPendingOutput + oneReply);  // stopped at the first reply over the limit
  EXPECT_LT(e.routed.size(), 100u);
  EXPECT_EQ(e.left.size(), (100 - e.routed.size()) * request.size());  // the rest waits, untouched
  // Once the client has read, the rest is taken.
  SessionHooks hooks;
  int more = 0;
  hooks.route = [&](const std::string&) {
    ++more;
    return Page();
  };
  // An empty output string stands for a client that has read everything.
  std::string out;
  EXPECT_EQ(ProcessInput(e.left, out, hooks, SessionLimits()), SessionResult::WAITING);
  // Together the two calls answer each of the hundred requests once, with none lost or repeated at
  // the stop.
  EXPECT_EQ(more + e.routed.size(), 100u);
  EXPECT_EQ(e.left, "");
}

}  // namespace
