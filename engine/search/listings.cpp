// Category listings: listing pages 1, 2, ... of one category, harvested like result pages.
#include "search/listings.h"

#include <cstdio>

#include "frontend.h"
#include "search/connection.h"
#include "search/harvest.h"
#include "search/hosts.h"
#include "search/item_loop.h"
#include "search/run_state.h"
#include "search/settings.h"

const char* ListingKindName(int kind) {
  if (kind < 0 || kind >= LISTING_KIND_COUNT) {
    ShowError("INVALID CATEGORY");
    return nullptr;
  }
  return LISTING_PATH_WORDS[kind];
}

int RequestListingPage(HWND window) {
  SearchRun& run = searchRun;
  const SearchSettings& s = searchSettings;
  run.replySize = 0;
  run.replyLimit = PAGE_REPLY_LIMIT;
  ShowStatus("Connecting to server....");
  if (!OpenConnection(ListingsHost.name, ListingsHost.port)) return 0;
  ShowStatus("Sending request and waiting for a response...");
  // The connection carries no request then, and is closed before the box is shown: a search
  // started inside the box must find its own connection open when the box returns.
  if (s.category == 0) {
    CloseConnection();
    ShowError("Please pick a specific category for the search");
    return 0;
  }
  if (s.listingKind < 0 || s.listingKind >= LISTING_KIND_COUNT) {
    CloseConnection();
    ListingKindName(s.listingKind);  // shows "INVALID CATEGORY"
    return 0;
  }
  const char* word = ListingKindName(s.listingKind);
  char line[200];
  std::snprintf(line, sizeof line, "GET /aw/listings/%s/category%i/page%i.html\n", word,
                static_cast<int>(s.category), static_cast<int>(run.listingPage));
  return SendRequestLine(window, line, REQUEST_LISTING_PAGE, "WINSOCK ERROR: AsyncSelect() %i");
}

void HarvestListingPage(HWND window) {
  SearchRun& run = searchRun;
  int32_t cursor = 0;
  if (HarvestItemNumbers(window, cursor)) return;
  char text[64];
  std::snprintf(text, sizeof text, "Found %i matches", static_cast<int>(run.itemCount));
  ShowStatus(text);
  if (cursor == 0) {
    FetchNextItem(window);
  } else {
    ++run.listingPage;
    RequestListingPage(window);
  }
}
