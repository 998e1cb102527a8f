// Reading wire case files: plain lines, a keyword first; indented lines belong to the block above.
#include "wire_case.h"

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform.h"
#include "listing_kinds.h"

namespace {

// Turns the text of a wire case into a WireCase. ParseWireCase cuts the text into lines and hands
// them in order to one Parser, which remembers the open block between lines: an unindented line
// sets a setting, adds a check or opens a block, and an indented line extends the rule or check
// added last. Parser writes straight into the caller's case and problem text, so a failed parse
// leaves the case partly filled. Parsing stops at the first bad line, whose number Fail puts into
// the message.
bool StartsWith(const std::string& s, const std::string& prefix) { return s.compare(0, prefix.size(), prefix) == 0; }

// The caller must have tested the prefix with StartsWith: substr throws when s is shorter than the
// prefix.
std::string After(const std::string& s, const std::string& prefix) { return s.substr(prefix.size()); }

// The whole text must be a number: "12" and "-1" pass, "12x" fails. Empty text is refused first,
// since strtol would stop at the terminator and look successful. On failure out keeps its value.
bool ParseInt(const std::string& s, int& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  long v = std::strtol(s.c_str(), &end, 10);
  if (*end != '\0') return false;
  out = static_cast<int>(v);
  return true;
}

// "text #3" -> text and 3; "text" -> text and 1.
void SplitOccurrence(const std::string& s, std::string& text, int& occurrence) {
  // The last " #" counts, so the text may hold one itself: "lot #2 #3" gives "lot #2" and 3. A
  // suffix that is not a positive number stays part of the text, as in "lot #x", and the
  // occurrence is then 1.
  size_t hash = s.rfind(" #");
  int k = 0;
  if (hash != std::string::npos && ParseInt(s.substr(hash + 2), k) && k > 0) {
    text = Unescape(s.substr(0, hash));
    occurrence = k;
  } else {
    text = Unescape(s);
    occurrence = 1;
  }
}

// key=value pairs; a value may be written in double quotes to hold blanks.
bool ParseFields(const std::string& s, PageFields& out) {
  // Pairs are appended as they are found, so a false return can leave earlier ones in out. For
  // title="old vase" bids=3 the key runs up to the '=', the quoted value up to the next quote, and
  // the loop goes on behind that quote with bids.
  size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && s[i] == ' ') ++i;
    if (i >= s.size()) break;
    size_t eq = s.find('=', i);
    if (eq == std::string::npos) return false;
    std::string key = s.substr(i, eq - i);
    std::string value;
    i = eq + 1;
    // The closing quote is looked for before Unescape runs, so a backslash does not protect a
    // quote here; a quote inside the value has to be written \x22.
    if (i < s.size() && s[i] == '"') {
      size_t close = s.find('"', i + 1);
      if (close == std::string::npos) return false;
      value = s.substr(i + 1, close - i - 1);
      i = close + 1;
    } else {
      // An unquoted value ends at the next blank and may be empty: in "title= bids=3" the title is
      // the empty text.
      size_t end = s.find(' ', i);
      if (end == std::string::npos) end = s.size();
      value = s.substr(i, end - i);
      i = end;
    }
    out.push_back({key, Unescape(value)});
  }
  return true;
}

// "a{3..5}b" -> a3b, a4b, a5b.
std::vector<std::string> ExpandRange(const std::string& s) {
  // Each search starts where the one before ended its match, so the three marks are found in
  // order. For "result {0..2}" they are at 7, 9 and 12, the numbers are cut out as "0" and "2",
  // and the result is "result 0", "result 1" and "result 2".
  size_t open = s.find('{');
  size_t dots = s.find("..", open == std::string::npos ? 0 : open);
  size_t close = s.find('}', dots == std::string::npos ? 0 : dots);
  int from = 0, to = 0;
  if (open == std::string::npos || dots == std::string::npos || close == std::string::npos ||
      !ParseInt(s.substr(open + 1, dots - open - 1), from) || !ParseInt(s.substr(dots + 2, close - dots - 2), to)) {
    // Text without a valid range comes back unchanged as a single entry, so callers can loop over
    // the result without asking whether there was one.
    return {s};
  }
  std::vector<std::string> out;
  // Just the first range is expanded, and its end is included. When from is greater than to the
  // list is empty and the line adds nothing.
  for (int n = from; n <= to; ++n) out.push_back(s.substr(0, open) + std::to_string(n) + s.substr(close + 1));
  return out;
}

// Binary mode keeps line ends as they are in the file; text mode on Windows would turn \r\n into
// \n and change the bytes.
bool ReadFile(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  out = s.str();
  return true;
}

// One Parser serves one text. Step relies on c.rules, and Call and Indented on c.checks, having a
// last element; this holds because TopLevel names a block only together with adding the rule or
// check it belongs to.
struct Parser {
  WireCase& c;
  std::string& problem;
  int lineNumber = 0;
  enum Block { NONE, SERVE, REQUESTS, CALLS, ERRORS } block = NONE;

  // Returns false so that a caller can report a problem and give up in one return statement.
  bool Fail(const std::string& what) {
    problem = "line " + std::to_string(lineNumber) + ": " + what;
    return false;
  }

  // Only the first blank separates, and "server" and "refused" are reserved words: any other value
  // is taken as a host name to resolve.
  bool Host(const std::string& s) {
    size_t blank = s.find(' ');
    if (blank == std::string::npos) return Fail("host needs a role and a value");
    std::string role = s.substr(0, blank), value = s.substr(blank + 1);
    HostChoice* h = role == "search" ? &c.searchHost : role == "item" ? &c.itemHost : role == "listings" ? &c.listingsHost : nullptr;
    if (!h) return Fail("host role is search, item or listings");
    if (value == "server") {
      h->kind = HostChoice::SERVER;
    } else if (value == "refused") {
      h->kind = HostChoice::REFUSED;
    } else {
      h->kind = HostChoice::NAMED;
      h->name = value;
    }
    return true;
  }

  // Blanks around the action are trimmed because Hook cuts the list at semicolons, so "stop;
  // search" arrives as "stop" and " search". Keywords that must end in a blank need it written as
  // \x20.
  bool Action(std::string s, HookAction& a) {
    while (!s.empty() && s[0] == ' ') s.erase(0, 1);
    while (!s.empty() && s.back() == ' ') s.pop_back();
    // A bare "search" leaves hasKeywords false, and the runner then repeats the search with the
    // case's own keywords and mode.
    if (s == "stop") {
      a.kind = HookAction::STOP;
    } else if (s == "search") {
      a.kind = HookAction::SEARCH;
    } else if (s == "hosts server") {
      a.kind = HookAction::HOSTS_SERVER;
    } else if (StartsWith(s, "search keywords ")) {
      a.kind = HookAction::SEARCH;
      a.hasKeywords = true;
      a.keywords = Unescape(After(s, "search keywords "));
    } else if (StartsWith(s, "resize ")) {
      a.kind = HookAction::RESIZE;
      if (!ParseInt(After(s, "resize "), a.number)) return Fail("resize needs a number");
    } else if (StartsWith(s, "wait served ")) {
      a.kind = HookAction::WAIT_SERVED;
      if (!ParseInt(After(s, "wait served "), a.number)) return Fail("wait served needs a number");
    } else if (StartsWith(s, "post ")) {
      a.kind = HookAction::POST;
      std::istringstream words(After(s, "post "));
      std::string event, target;
      words >> event >> target;
      if (event == "read") {
        a.number = FD_READ;
      } else if (event == "close") {
        a.number = FD_CLOSE;
      } else {
        return Fail("post read|close current|other|previous");
      }
      if (target == "current") {
        a.target = HookAction::CURRENT;
      } else if (target == "other") {
        a.target = HookAction::OTHER;
      } else if (target == "previous") {
        a.target = HookAction::PREVIOUS;
      } else {
        return Fail("post read|close current|other|previous");
      }
    } else {
      return Fail("unknown action \"" + s + "\"");
    }
    return true;
  }

  // Splits the line at the first " => ", before any escape is decoded, so a text that holds an
  // arrow itself can write it with \x3D for the equals sign. The struct is written ::Hook because
  // inside Parser the plain name means this method.
  bool Hook(const std::string& s) {
    size_t arrow = s.find(" => ");
    bool error = StartsWith(s, "on error ");
    bool sent = StartsWith(s, "on sent status ");
    if ((!StartsWith(s, "on status ") && !error && !sent) || arrow == std::string::npos)
      return Fail("on status|sent status|error TEXT [#K] => ACTION; ...");
    ::Hook h;
    h.insideErrorBox = error;
    h.sent = sent;
    // The numbers are the lengths of "on error ", "on sent status " and "on status "; they must
    // change together with the prefixes tested above.
    size_t from = error ? 9 : sent ? 15 : 10;
    SplitOccurrence(Unescape(s.substr(from, arrow - from)), h.status, h.occurrence);
    std::string actions = s.substr(arrow + 4);
    size_t start = 0;
    // With "stop; search", 12 characters long, the pieces end at 4 and 12 and start becomes 5,
    // then 13, which ends the loop. Because start may equal the size, a trailing semicolon yields
    // an empty action, which Action refuses.
    while (start <= actions.size()) {
      size_t semi = actions.find(';', start);
      if (semi == std::string::npos) semi = actions.size();
      HookAction a;
      if (!Action(actions.substr(start, semi - start), a)) return false;
      h.actions.push_back(a);
      start = semi + 1;
    }
    c.hooks.push_back(h);
    return true;
  }

  // Steps are appended in file order to the rule opened last. "once" is a property of the rule, so
  // it returns before a step is added.
  bool Step(const std::string& s) {
    ServeRule& rule = c.rules.back();
    ReplyStep step;
    if (s == "once") {
      rule.once = true;
      return true;
    }
    if (StartsWith(s, "text ")) {
      step.kind = ReplyStep::TEXT;
      step.text = Unescape(After(s, "text "));
    } else if (StartsWith(s, "file ")) {
      step.kind = ReplyStep::TEXT;
      // The path is relative to the test data folder. The bytes go into the reply as read, while
      // those of a "text" step pass through Unescape.
      std::string path = std::string(GAVELRY_TEST_DATA) + "/" + After(s, "file ");
      if (!ReadFile(path, step.text)) return Fail("cannot read " + path);
    } else if (StartsWith(s, "links ")) {
      step.kind = ReplyStep::LINKS;
      std::istringstream words(After(s, "links "));
      std::string from;
      // "links 100 from 1000" sets count 100 and number 1000; "links 5" keeps the start number 1.
      // Once a word follows the count it must be "from" with a number.
      step.number = 1;
      if (!(words >> step.count)) return Fail("links N [from K]");
      if (words >> from && (from != "from" || !(words >> step.number))) return Fail("links N [from K]");
    } else if (s == "item" || StartsWith(s, "item ")) {
      step.kind = ReplyStep::ITEM;
      if (s.size() > 5 && !ParseFields(s.substr(5), step.fields)) return Fail("item key=value ...");
    } else if (StartsWith(s, "filler ")) {
      step.kind = ReplyStep::FILLER;
      if (!ParseInt(After(s, "filler "), step.count)) return Fail("filler N");
    } else if (StartsWith(s, "size ")) {
      step.kind = ReplyStep::SIZE;
      if (!ParseInt(After(s, "size "), step.count)) return Fail("size N");
    } else if (s == "send rest") {
      // Must be tested before "send ", which would take "rest" for a malformed number.
      step.kind = ReplyStep::SEND_REST;
    } else if (StartsWith(s, "send ")) {
      step.kind = ReplyStep::SEND;
      if (!ParseInt(After(s, "send "), step.count)) return Fail("send N | send rest");
    } else if (StartsWith(s, "pause ")) {
      step.kind = ReplyStep::PAUSE;
      if (!ParseInt(After(s, "pause "), step.count)) return Fail("pause MS");
    } else if (StartsWith(s, "await ")) {
      step.kind = ReplyStep::AWAIT;
      // The occurrence is kept in count: "await lot #2" stores the text "lot" and the count 2.
      SplitOccurrence(After(s, "await "), step.text, step.count);
    } else if (s == "close") {
      step.kind = ReplyStep::CLOSE;
    } else if (s == "reset") {
      step.kind = ReplyStep::RESET;
    } else if (s == "hold") {
      step.kind = ReplyStep::HOLD;
    } else {
      return Fail("unknown reply step \"" + s + "\"");
    }
    rule.steps.push_back(step);
    return true;
  }

  // A range applies to the whole line, so "result {0..99}" adds a hundred expected calls to the
  // check.
  bool Call(const std::string& s) {
    Check& check = c.checks.back();
    for (const std::string& one : ExpandRange(s)) {
      ExpectedCall call;
      if (StartsWith(one, "status ")) {
        call.kind = ExpectedCall::STATUS;
        call.text = Unescape(After(one, "status "));
      } else if (StartsWith(one, "error ")) {
        call.kind = ExpectedCall::ERROR_BOX;
        call.text = Unescape(After(one, "error "));
      } else if (StartsWith(one, "result ") && ParseInt(After(one, "result "), call.index)) {
        call.kind = ExpectedCall::RESULT;
      } else {
        return Fail("status TEXT | error TEXT | result N");
      }
      check.calls.push_back(call);
    }
    return true;
  }

  bool Indented(const std::string& s) {
    switch (block) {
      case SERVE: return Step(s);
      case CALLS: return Call(s);
      case REQUESTS:
        for (const std::string& one : ExpandRange(s)) c.checks.back().lines.push_back(one == "(none)" ? one : Unescape(one));
        return true;
      case ERRORS: c.checks.back().lines.push_back(Unescape(s)); return true;
      case NONE: break;
    }
    return Fail("indented line outside a block");
  }

  // The line number is stored because the check is evaluated after the search, when the parser no
  // longer exists. Callers fill in the rest through c.checks.back().
  bool AddCheck(Check::Kind kind) {
    Check check;
    check.kind = kind;
    check.line = lineNumber;
    c.checks.push_back(check);
    return true;
  }

  bool TopLevel(const std::string& s) {
    // Closing the block first makes an indented line after, say, "hits 5" an error instead of
    // letting it extend an older rule or check.
    block = NONE;
    int n = 0;
    if (StartsWith(s, "flavour ")) {
      c.flavour = After(s, "flavour ");
      if (c.flavour != "lotpage" && c.flavour != "lotscope") return Fail("flavour lotpage|lotscope");
    } else if (StartsWith(s, "keywords ")) {
      c.keywordMode = true;
      c.keywords = Unescape(After(s, "keywords "));
    } else if (StartsWith(s, "listing ")) {
      std::string kind = After(s, "listing ");
      c.keywordMode = false;
      // -1 means that no kind was recognised; only then is the word read as an index. Of a
      // "keywords" and a "listing" line the later one decides the mode.
      c.listingKind = -1;
      ListingKind named;
      if (ParseListingKind(kind, named)) c.listingKind = static_cast<int>(named);
      if (c.listingKind < 0 && !ParseInt(kind, c.listingKind)) return Fail("listing WORD|INDEX");
    } else if (StartsWith(s, "category ")) {
      if (!ParseInt(After(s, "category "), c.category)) return Fail("category N");
    } else if (StartsWith(s, "hits ")) {
      if (!ParseInt(After(s, "hits "), c.hits)) return Fail("hits N");
    } else if (StartsWith(s, "timeout ")) {
      if (!ParseInt(After(s, "timeout "), c.timeoutMs)) return Fail("timeout MS");
    } else if (s == "descriptions") {
      c.filters.push_back({"descriptions", ""});
    } else if (StartsWith(s, "max-price ") || StartsWith(s, "min-feedback ") || StartsWith(s, "max-minutes ") ||
               StartsWith(s, "from ") || StartsWith(s, "to ")) {
      size_t blank = s.find(' ');
      // Filters keep their file order and their value as text; ApplyFilters in the runner converts
      // them.
      c.filters.push_back({s.substr(0, blank), s.substr(blank + 1)});
    } else if (StartsWith(s, "fail ")) {
      std::istringstream words(After(s, "fail "));
      std::string kind;
      int nth = 0;
      // Calls are counted from 1, so a number below that is refused, as is a kind that the runner
      // could not map.
      if (!(words >> kind >> nth) || nth < 1 ||
          (kind != "alloc" && kind != "socket" && kind != "connect" && kind != "async-select" && kind != "send" &&
           kind != "short-send"))
        return Fail("fail alloc|socket|connect|async-select|send|short-send N");
      c.injected.push_back({kind, nth});
    } else if (StartsWith(s, "host ")) {
      return Host(After(s, "host "));
    } else if (StartsWith(s, "serve ")) {
      ServeRule rule;
      rule.pattern = Unescape(After(s, "serve "));
      c.rules.push_back(rule);
      block = SERVE;
    } else if (StartsWith(s, "on ")) {
      return Hook(s);
    } else if (s == "requests") {
      block = REQUESTS;
      return AddCheck(Check::REQUESTS);
    } else if (s == "calls exact" || s == "calls in order") {
      block = CALLS;
      return AddCheck(s == "calls exact" ? Check::CALLS_EXACT : Check::CALLS_IN_ORDER);
    } else if (s == "errors" || s == "errors none") {
      // "errors none" adds a check with an empty list and opens no block, so an error box of any
      // text fails it.
      block = s == "errors" ? ERRORS : NONE;
      return AddCheck(Check::ERRORS);
    } else if (StartsWith(s, "last-status ")) {
      AddCheck(Check::LAST_STATUS);
      c.checks.back().text = Unescape(After(s, "last-status "));
    } else if (StartsWith(s, "status-count ")) {
      std::string rest = After(s, "status-count ");
      size_t blank = rest.find(' ');
      // Only the first blank separates the count from the text, which may hold blanks itself.
      if (blank == std::string::npos || !ParseInt(rest.substr(0, blank), n)) return Fail("status-count N TEXT");
      AddCheck(Check::STATUS_COUNT);
      c.checks.back().number = n;
      c.checks.back().text = Unescape(rest.substr(blank + 1));
    } else if (StartsWith(s, "results ")) {
      if (!ParseInt(After(s, "results "), n)) return Fail("results N");
      AddCheck(Check::RESULTS);
      c.checks.back().number = n;
    } else if (StartsWith(s, "result ")) {
      std::string rest = After(s, "result ");
      size_t blank = rest.find(' ');
      if (blank == std::string::npos || !ParseInt(rest.substr(0, blank), n)) return Fail("result I key=value ...");
      AddCheck(Check::RESULT);
      c.checks.back().number = n;
      if (!ParseFields(rest.substr(blank + 1), c.checks.back().fields)) return Fail("result I key=value ...");
    } else if (StartsWith(s, "run ")) {
      AddCheck(Check::RUN);
      if (!ParseFields(After(s, "run "), c.checks.back().fields)) return Fail("run key=value ...");
    } else if (StartsWith(s, "live-blocks ")) {
      if (!ParseInt(After(s, "live-blocks "), n)) return Fail("live-blocks N");
      AddCheck(Check::LIVE_BLOCKS);
      c.checks.back().number = n;
    } else if (StartsWith(s, "read-steps ")) {
      if (!ParseInt(After(s, "read-steps "), n)) return Fail("read-steps N");
      AddCheck(Check::READ_STEPS);
      c.checks.back().number = n;
    } else {
      return Fail("unknown line \"" + s + "\"");
    }
    return true;
  }

  // Trailing blanks go first, together with the \r that getline leaves on Windows line ends. Empty
  // lines and # lines return before block is touched, so they may stand inside a block. Text that
  // begins an indented line with # has to write it as \x23.
  bool Line(std::string s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.pop_back();
    size_t first = s.find_first_not_of(" \t");
    if (first == std::string::npos || s[first] == '#') return true;
    if (first > 0) return Indented(s.substr(first));
    return TopLevel(s);
  }
};

}  // namespace

// A backslash at the very end is kept, and an unknown escape gives the character after the
// backslash, so \q becomes q and \x without two hex digits becomes x.
std::string Unescape(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\' || i + 1 >= text.size()) {
      out += text[i];
      continue;
    }
    char e = text[++i];
    if (e == 'n') {
      out += '\n';
    } else if (e == 'r') {
      out += '\r';
    } else if (e == 't') {
      out += '\t';
    } else if (e == 'x' && i + 2 < text.size() && std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
               std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
      out += static_cast<char>(std::strtol(text.substr(i + 1, 2).c_str(), nullptr, 16));
      // Skips the two digits; the loop's own step then moves on. In a\x41b the x is at 2, i
      // becomes 4, and the next character read is the b at 5.
      i += 2;
    } else {
      out += e;
    }
  }
  return out;
}

// Unescape turns the result back into the same bytes. The bytes are read as unsigned so that c >>
// 4 stays within 0..15: byte 233 gives 14 and 9, written \xE9.
std::string Escape(const std::string& bytes) {
  static const char HEX[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : bytes) {
    if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\\') {
      out += "\\\\";
    } else if (c < 32 || c >= 127) {
      out += "\\x";
      out += HEX[c >> 4];
      out += HEX[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

// The case is not reset first: whatever the text does not name keeps the value the caller passed
// in, normally the defaults of WireCase.
bool ParseWireCase(const std::string& name, const std::string& text, WireCase& out, std::string& problem) {
  out.name = name;
  Parser parser{out, problem};
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    // Counts blank and comment lines too, so that the number in a message matches the file.
    ++parser.lineNumber;
    if (!parser.Line(line)) {
      problem = out.name + " " + problem;
      return false;
    }
  }
  return true;
}

bool LoadWireCase(const std::string& path, WireCase& out, std::string& problem) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    problem = "cannot open " + path;
    return false;
  }
  std::ostringstream text;
  text << in.rdbuf();
  // Either kind of slash ends the folder part: "cases/stop.case" is named "stop.case" in messages.
  // A path without a slash is used whole.
  size_t slash = path.find_last_of("/\\");
  return ParseWireCase(path.substr(slash == std::string::npos ? 0 : slash + 1), text.str(), out, problem);
}
