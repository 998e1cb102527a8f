// Beginning a search from a front end's Search command.
#include "search/search_start.h"

#include "engine_texts.h"
#include "frontend.h"
#include "search/connection.h"
#include "search/program_traits.h"
#include "search/keyword_search.h"
#include "search/listings.h"
#include "search/run_state.h"

int PrepareSearch() {
  // A request of the earlier search still outstanding is ended first, as Stop ends it. A Stop or
  // Search run inside that close came after this Search and is final.
  if (!CloseConnection()) return 0;
  if (CurrentProgram().releasesResults) ReleaseResults();
  ResetRun();
  return 1;
}

int LaunchSearch(HWND window, SearchMode mode) {
  // Without its blocks a search could read no reply: they are asked for once more, and when the
  // memory is still not there the search does not begin.
  if (!RunStateReady() && !RestoreRunState()) {
    ShowError(ERROR_NO_MEMORY_FOR_SEARCH);
    return 0;
  }
  if (CurrentProgram().showsSearching) ShowStatus(STATUS_SEARCHING);
  return mode == KEYWORD_MODE ? StartKeywordSearch(window) : RequestListingPage(window);
}
