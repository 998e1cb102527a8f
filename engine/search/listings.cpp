// Category listings: listing pages 1, 2, ... of one category, harvested like result pages.
#include "search/listings.h"

#include <cstdio>

#include "engine_texts.h"
#include "frontend.h"
#include "search/connection.h"
#include "search/harvest.h"
#include "search/hosts.h"
#include "search/item_loop.h"
#include "search/run_state.h"
#include "search/settings.h"

const char* ListingKindName(int kind) {
  const char* word = ListingKindWord(kind);
  if (!word) ShowError(ERROR_LISTING_KIND_INVALID);
  return word;
}

int RequestListingPage(HWND window) {
  SearchRun& run = searchRun;
  const SearchSettings& s = searchSettings;
  run.replySize = 0;
  run.replyLimit = PAGE_REPLY_LIMIT;
  run.stepHost = &ListingsHost;
  ShowStatus(STATUS_CONNECTING_LISTINGS_HOST);
  if (!OpenConnection(ListingsHost.name, ListingsHost.port)) return 0;
  ShowStatus(STATUS_SENDING_LISTING_REQUEST);
  // The connection carries no request then, and is closed before the box is shown: a search
  // started inside the box must find its own connection open when the box returns.
  if (s.category == 0) {
    if (CloseConnection()) ShowError(ERROR_NO_CATEGORY);
    return 0;
  }
  if (s.listingKind < 0 || s.listingKind >= LISTING_KIND_COUNT) {
    if (CloseConnection()) ListingKindName(s.listingKind);  // shows "INVALID CATEGORY"
    return 0;
  }
  char line[200];
  std::snprintf(line, sizeof line, "GET %s\n",
                ListingPath(static_cast<ListingKind>(s.listingKind), s.category, run.listingPage).c_str());
  return SendRequestLine(window, line, REQUEST_LISTING_PAGE, ERROR_ASYNC_SELECT_FORMAT);
}

void HarvestListingPage(HWND window) {
  SearchRun& run = searchRun;
  int32_t cursor = 0;
  if (HarvestItemNumbers(window, cursor)) return;
  char text[64];
  std::snprintf(text, sizeof text, STATUS_FOUND_MATCHES_FORMAT, static_cast<int>(run.itemCount));
  ShowStatus(text);
  if (cursor == 0) {
    FetchNextItem(window);
  } else {
    ++run.listingPage;
    RequestListingPage(window);
  }
}
