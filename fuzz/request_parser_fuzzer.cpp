// The site's request parsing: any bytes, fed in any pieces, with small limits, through the
// protocol of one connection and the parsing of the query of every request that reaches a page.
#include <algorithm>

#include "fuzz_input.h"
#include "http/http_session.h"
#include "pages/router.h"

namespace {

// What a page handler may rely on from the parsing: a target that is an absolute path (or URL)
// without blanks or control bytes, and a keyword query within its bounds.
Page CheckedRoute(const std::string& target) {
  FUZZ_CHECK(!target.empty() && (target[0] == '/' || target.compare(0, 7, "http://") == 0));
  for (unsigned char c : target) FUZZ_CHECK(c > 0x20 && c != 0x7F);
  size_t mark = target.find('?');
  std::map<std::string, std::string> parameters = ParseQuery(mark == std::string::npos ? "" : target.substr(mark + 1));
  KeywordQuery query = KeywordQueryFrom(parameters);
  size_t tokens = 0;
  for (size_t i = 0; i < query.words.size(); ++i) {
    FUZZ_CHECK(!query.words[i].empty());
    tokens += query.words[i].size();
    for (size_t j = 0; j < i; ++j) FUZZ_CHECK(query.words[i] != query.words[j]);
  }
  FUZZ_CHECK(tokens <= static_cast<size_t>(MAX_QUERY_WORDS));
  FUZZ_CHECK(query.count >= 0 && query.count <= RESULTS_PAGE_LIMIT);
  FUZZ_CHECK(query.offset >= 0 && query.minCents >= 0 && query.maxCents >= -1);
  Page page;
  page.body = target;
  return page;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzInput input(data, size);
  SessionLimits limits;
  limits.maxRequestLine = 16 + input.Byte() * 4;
  limits.maxHeaderBytes = 16 + input.Byte() * 16;
  limits.maxPendingOutput = 1 + input.Byte() * 32;
  uint8_t pieceSize = input.Byte();
  uint8_t readerPace = input.Byte();
  std::vector<char> bytes = input.Rest();
  SessionHooks hooks;
  hooks.route = CheckedRoute;
  hooks.log = [](const std::string& line) { FUZZ_CHECK(line.find('\n') == std::string::npos); };
  hooks.access = [](const std::string&, int status, size_t) { FUZZ_CHECK(status >= 200 && status < 600); };
  std::string in, out;
  size_t fed = 0, pieces = 0;
  while (fed < bytes.size()) {
    size_t n = std::min(bytes.size() - fed, static_cast<size_t>(pieceSize % 64) + 1);
    in.append(bytes.data() + fed, n);
    fed += n;
    size_t before = out.size();
    bool full = before >= limits.maxPendingOutput;
    SessionResult result = ProcessInput(in, out, hooks, limits);
    if (full) FUZZ_CHECK(out.size() == before);  // nothing more while replies wait unread
    FUZZ_CHECK(in.size() <= fed);
    if (result != SessionResult::WAITING) break;  // the connection is closed
    if (++pieces % (readerPace % 8 + 1) == 0) out.clear();  // the client reads now and then
  }
  return 0;
}
