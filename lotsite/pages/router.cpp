// The site's addresses: home, keyword results, category listings and item pages.
#include "pages/router.h"

#include <cerrno>
#include <cmath>
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "hex_value.h"
#include "pages/page_cache.h"

namespace {

// A decimal integer that fills the whole text; false otherwise.
bool WholeNumber(const std::string& text, int64_t& value) {
  // Eighteen digits at most stay below 10^18, which fits int64_t, so the loop needs no overflow
  // check. Signs, blanks and empty text are refused. On failure value may hold a partial number
  // ("12x" leaves 12), so callers must go by the result.
  if (text.empty() || text.size() > 18) return false;
  value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  return true;
}

int64_t NumberOr(const std::map<std::string, std::string>& p, const char* key, int64_t fallback) {
  auto it = p.find(key);
  int64_t value;
  // A missing parameter and a malformed one are treated alike. Since WholeNumber takes no sign,
  // "-5" also gives the fallback, so a negative result can only be the fallback itself.
  return it != p.end() && WholeNumber(it->second, value) ? value : fallback;
}

double DecimalOr(const std::map<std::string, std::string>& p, const char* key, double fallback) {
  auto it = p.find(key);
  if (it == p.end() || it->second.empty()) return fallback;
  char* end = nullptr;
  errno = 0;
  double value = std::strtod(it->second.c_str(), &end);
  // The whole text must be consumed, so "5abc" falls back. errno catches values out of range such
  // as "1e999", and isfinite catches "inf" and "nan", which strtod accepts without an error.
  if (*end != '\0' || errno != 0 || !std::isfinite(value)) return fallback;
  return value;
}

// "/aw/listings/KIND/categoryN/pageP.html"
Page RouteListing(PageContext& context, const std::string& path) {
  // RoutePath has already matched the prefix, so the kind starts right after it. The next two
  // slashes end the kind and the category, and the rest is the page name.
  const std::string prefix = LISTING_PATH_PREFIX;
  size_t kindEnd = path.find('/', prefix.size());
  size_t categoryEnd = kindEnd == std::string::npos ? kindEnd : path.find('/', kindEnd + 1);
  ListingKind kind;
  if (categoryEnd == std::string::npos || !ParseListingKind(path.substr(prefix.size(), kindEnd - prefix.size()), kind)) {
    return NotFoundPage(path);
  }
  std::string category = path.substr(kindEnd + 1, categoryEnd - kindEnd - 1);
  std::string page = path.substr(categoryEnd + 1);
  int64_t categoryNumber, pageNumber;
  // The order of the tests guards the substr calls: a category shorter than 8 characters fails the
  // compare before substr(8) could throw, and the minimum of 10 ("page", one digit, ".html") keeps
  // the subtractions from wrapping. "page3.html" has 10 characters, so 10 - 9 leaves the one digit
  // "3".
  if (category.compare(0, 8, "category") != 0 || !WholeNumber(category.substr(8), categoryNumber) ||
      page.compare(0, 4, "page") != 0 || page.size() < 10 || page.compare(page.size() - 5, 5, ".html") != 0 ||
      !WholeNumber(page.substr(4, page.size() - 9), pageNumber)) {
    return NotFoundPage(path);
  }
  return ListingPage(context, kind, categoryNumber, pageNumber);
}

}  // namespace

// Decodes in one pass, so the output is never decoded again: "%2541" becomes "%41". A "%" without
// two hex digits after it stays as it is, as in "100%".
std::string PercentDecode(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '+') {
      out += ' ';
    } else if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0) {
      out += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

// Splits at "&" and "=" before decoding, so an encoded "%26" or "%3D" remains part of its value. A
// name without "=" gets an empty value, which is how commands arrive: "ViewItem&item=5" gives
// ViewItem empty and item "5".
std::map<std::string, std::string> ParseQuery(const std::string& query) {
  std::map<std::string, std::string> parameters;
  size_t start = 0;
  while (start <= query.size()) {
    size_t end = query.find('&', start);
    if (end == std::string::npos) end = query.size();
    std::string pair = query.substr(start, end - start);
    if (!pair.empty()) {
      size_t equals = pair.find('=');
      std::string key = PercentDecode(pair.substr(0, equals));
      std::string value = equals == std::string::npos ? "" : PercentDecode(pair.substr(equals + 1));
      parameters.emplace(key, value);  // the first of repeated parameters counts
    }
    start = end + 1;
  }
  return parameters;
}

KeywordQuery KeywordQueryFrom(const std::map<std::string, std::string>& p) {
  KeywordQuery query;
  auto text = p.find("query");
  std::string words = text != p.end() ? text->second : "";
  // Each word (a run of non-blanks) is a phrase of its tokens. The same phrase twice counts once,
  // and the tokens of all phrases together are at most MAX_QUERY_WORDS, so that the work of a
  // query stays small whatever its length.
  int tokensKept = 0;
  bool anyText = false;
  size_t i = 0;
  while (i < words.size()) {
    while (i < words.size() && static_cast<unsigned char>(words[i]) <= ' ') ++i;
    size_t start = i;
    while (i < words.size() && static_cast<unsigned char>(words[i]) > ' ') ++i;
    if (i == start) continue;
    anyText = true;
    std::vector<std::string> tokens = IndexTokens(words.substr(start, i - start));
    // A word with no tokens is skipped without counting as left out. anyText is already set by
    // then, which is how onlySymbols can later tell a search of symbols from a blank one.
    if (tokens.empty() || std::find(query.words.begin(), query.words.end(), tokens) != query.words.end()) continue;
    // With room for 2 tokens, a word of 5 keeps its first 2 and adds 3 to wordsLeftOut. With no
    // room left the word is cut to nothing and skipped, while the loop runs on so that the count
    // covers the rest of the text.
    int room = MAX_QUERY_WORDS - tokensKept;
    if (static_cast<int>(tokens.size()) > room) {
      query.wordsLeftOut += static_cast<int>(tokens.size()) - std::max(room, 0);
      tokens.resize(static_cast<size_t>(std::max(room, 0)));
      // What is left of a cut word may be a word the query already has.
      if (tokens.empty() || std::find(query.words.begin(), query.words.end(), tokens) != query.words.end()) continue;
    }
    tokensKept += static_cast<int>(tokens.size());
    query.words.push_back(tokens);
  }
  query.onlySymbols = anyText && query.words.empty();
  auto titleOnly = p.find("titleonly");
  // Titles only is the default; nothing but an exact "n" turns it off.
  query.titleOnly = titleOnly == p.end() || titleOnly->second != "n";
  query.category = NumberOr(p, "category2", 0);
  double minPrice = DecimalOr(p, "minPrice", 0), maxPrice = DecimalOr(p, "maxPrice", 0);
  // The small tolerance absorbs binary rounding: 0.07 * 100 comes out just above 7 and would round
  // up to 8 cents, while for the maximum 0.29 * 100 comes out just below 29 and would round down
  // to 28. The 1e15 bounds keep the cents within int64_t. A maximum that is missing, not positive
  // or too large becomes -1.
  query.minCents = minPrice > 0 ? static_cast<int64_t>(std::ceil(std::min(minPrice, 1e15) * 100 - 1e-6)) : 0;
  query.maxCents = maxPrice > 0 && maxPrice < 1e15 ? static_cast<int64_t>(std::floor(maxPrice * 100 + 1e-6)) : -1;
  int64_t skip = NumberOr(p, "skip", 0);
  int64_t perPage = NumberOr(p, "maxRecordsPerPage", 50);
  if (perPage < 1) perPage = 50;
  if (perPage > RESULTS_PAGE_LIMIT) perPage = RESULTS_PAGE_LIMIT;
  int64_t cap = NumberOr(p, "maxRecordsReturned", -1);
  // Comes after the clamping to 1..100 because only the cap may bring the count to 0. With a cap
  // of 120 and 50 per page, skip 100 leaves 20 and skip 150 leaves 0.
  if (cap >= 0) perPage = std::max<int64_t>(0, std::min(perPage, cap - skip));
  query.returnedCap = cap;
  query.offset = skip;
  query.count = perPage;
  return query;
}

namespace {

// An item number parameter: false (a 404) when it is missing or no number.
bool ItemNumber(const std::map<std::string, std::string>& p, int64_t& item) {
  auto it = p.find("item");
  return it != p.end() && WholeNumber(it->second, item);
}

// "/aw-cgi/eBayISAPI.dll?COMMAND&...": the item page and the pages it links to.
Page RouteIsapi(PageContext& context, const std::string& query) {
  std::map<std::string, std::string> p = ParseQuery(query);
  int64_t item = 0;
  auto command = p.find("MfcISAPICommand");
  // The bid form names its command in a parameter's value, while the links use a bare parameter
  // name. The conditional passes 0 for a bad number because ItemNumber may leave part of one in
  // item.
  if (command != p.end() && command->second == "MakeBid") return BiddingNotOfferedPage(ItemNumber(p, item) ? item : 0);
  if (p.count("ViewItem") != 0 || p.count("ViewBids") != 0) {
    if (!ItemNumber(p, item)) {
      auto given = p.find("item");
      return UnknownItemPage(given != p.end() ? given->second : std::string("no number"));
    }
    // ViewItem wins if both commands are given. Item 0 passes ItemNumber, but both pages refuse it
    // as unknown.
    return p.count("ViewItem") != 0 ? CachedItemPage(context, item) : BidHistoryPage(context, item);
  }
  auto user = p.find("userid");
  if (user != p.end() && p.count("ViewFeedback") != 0) return FeedbackPage(context, user->second);
  if (user != p.end() && p.count("ViewListedItems") != 0) return SellerItemsPage(context, user->second);
  return NotFoundPage("/aw-cgi/eBayISAPI.dll?" + query);
}

Page RoutePath(PageContext& context, const std::string& path, const std::string& query) {
  if (path == "/" || path == "/index.html") return HomePage(context);
  if (path == "/cgi-bin/texis/ebay/results.html") {
    std::map<std::string, std::string> parameters = ParseQuery(query);
    auto text = parameters.find("query");
    // The text is passed beside the parsed query so that the page can show it, and carry it into
    // the next-page link, as the visitor typed it.
    return ResultsPage(context, KeywordQueryFrom(parameters), text != parameters.end() ? text->second : "");
  }
  if (path.compare(0, std::strlen(LISTING_PATH_PREFIX), LISTING_PATH_PREFIX) == 0) return RouteListing(context, path);
  if (path == "/aw-cgi/eBayISAPI.dll") return RouteIsapi(context, query);
  if (path == "/images/spacer.gif") return SpacerImage();
  return NotFoundPage(path);
}

}  // namespace

Page Route(PageContext& context, const std::string& rawTarget) {
  std::string target = rawTarget;
  if (target.compare(0, 7, "http://") == 0) {
    size_t slash = target.find('/', 7);
    target = slash == std::string::npos ? "/" : target.substr(slash);
  }
  size_t mark = target.find('?');
  std::string path = target.substr(0, mark);
  std::string query = mark == std::string::npos ? "" : target.substr(mark + 1);
  // Must come before RoutePath runs any query, since the failed() test below is to speak for this
  // request alone.
  context.queries.BeginRequest();
  Page page = RoutePath(context, path, query);
  // A page written from a failed query would lie (no hits, no such item): say so instead.
  if (context.queries.failed()) return UnavailablePage(context.queries.timedOut());
  return page;
}
