// Keyword search: requests result pages of SEARCH_PAGE_SIZE from the search host and harvests item numbers.
#include "search/keyword_search.h"

#include <cstdio>
#include <cstring>

#include "engine_texts.h"
#include "frontend.h"
#include "search/connection.h"
#include "search/harvest.h"
#include "search/hosts.h"
#include "search/item_loop.h"
#include "search/run_state.h"
#include "search/settings.h"

namespace {

const char FORM_WITHOUT_CATEGORY[] =
    "GET /cgi-bin/texis/ebay/results.html?query=%s&cobrandpartner=&minPrice=%f&maxPrice=%f&textonly=y"
    "&titleonly=%c&SortProperty=MetaEndSort&maxRecordsReturned=%i&maxRecordsPerPage=%i&skip=%i\n";
const char FORM_WITH_CATEGORY[] =
    "GET /cgi-bin/texis/ebay/results.html?query=%s&CategoryID=&category2=%i&cobrandpartner=&minPrice=%f"
    "&maxPrice=%f&textonly=y&titleonly=%c&SortProperty=MetaEndSort&maxRecordsReturned=%i"
    "&maxRecordsPerPage=%i&skip=%i\n";

// Bytes that would end the query ("&", "#"), start an escape ("%") or break the line.
bool MustEscape(unsigned char c) { return c == '&' || c == '#' || c == '%' || c < 32 || c == 127; }

}  // namespace

void SetQueryFromKeywords(const char* typed) {
  static const char HEX[] = "0123456789ABCDEF";
  char* out = searchSettings.query;
  for (int i = 0; i < QUERY_MAX && typed[i] != '\0'; ++i) {
    unsigned char c = static_cast<unsigned char>(typed[i]);
    if (c == ' ') {
      *out++ = '+';
    } else if (MustEscape(c)) {
      *out++ = '%';
      *out++ = HEX[c >> 4];
      *out++ = HEX[c & 15];
    } else {
      *out++ = static_cast<char>(c);
    }
  }
  *out = '\0';
}

int StartKeywordSearch(HWND window) {
  SearchRun& run = searchRun;
  const SearchSettings& s = searchSettings;
  run.replySize = 0;
  run.replyLimit = PAGE_REPLY_LIMIT;
  run.stepHost = &SearchHost;
  ShowStatus(STATUS_CONNECTING_SEARCH_HOST);
  if (!OpenConnection(SearchHost.name, SearchHost.port)) return 0;
  char line[3000];
  if (s.category == 0) {
    std::snprintf(line, sizeof line, FORM_WITHOUT_CATEGORY, s.query, s.minPrice, s.maxPrice, s.titleOnly,
                  static_cast<int>(s.maxHits), static_cast<int>(SEARCH_PAGE_SIZE), static_cast<int>(run.itemCount));
  } else {
    std::snprintf(line, sizeof line, FORM_WITH_CATEGORY, s.query, static_cast<int>(s.category), s.minPrice,
                  s.maxPrice, s.titleOnly, static_cast<int>(s.maxHits), static_cast<int>(SEARCH_PAGE_SIZE),
                  static_cast<int>(run.itemCount));
  }
  ShowStatus(STATUS_SENDING_KEYWORD_REQUEST);
  return SendRequestLine(window, line, REQUEST_KEYWORD_PAGE, ERROR_KEYWORD_ASYNC_SELECT_FORMAT);
}

void HarvestKeywordPage(HWND window) {
  SearchRun& run = searchRun;
  int32_t cursor = 0;
  if (HarvestItemNumbers(window, cursor)) return;
  char text[64];
  std::snprintf(text, sizeof text, STATUS_FOUND_TOTAL_ITEMS_FORMAT, static_cast<int>(run.itemCount));
  ShowStatus(text);
  if (run.itemCount % SEARCH_PAGE_SIZE != 0 || cursor == 0) {
    FetchNextItem(window);
  } else {
    StartKeywordSearch(window);
  }
}
