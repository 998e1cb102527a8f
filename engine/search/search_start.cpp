// Beginning a search from a front end's Search command.
#include "search/search_start.h"

#include "frontend.h"
#include "search/connection.h"
#include "search/flavour.h"
#include "search/keyword_search.h"
#include "search/listings.h"
#include "search/run_state.h"

void PrepareSearch() {
  // A request of the earlier search still outstanding is ended first, as Stop ends it.
  CloseConnection();
  if (CurrentFlavour().releasesResults) ReleaseResults();
  ResetRun();
}

int LaunchSearch(HWND window, SearchMode mode) {
  if (CurrentFlavour().showsSearching) ShowStatus("Searching ....");
  return mode == KEYWORD_MODE ? StartKeywordSearch(window) : RequestListingPage(window);
}
