// Beginning a search as every front end does it from its Search command.
#pragma once

#include "platform.h"

enum SearchMode {
  KEYWORD_MODE,
  CATEGORY_MODE,
};

// Ends an outstanding request of an earlier search, releases (per program) and resets the run.
// The front end then empties its list and fills the settings it reads at Search time. 0 when a
// Stop or another Search ran inside the ending (messages sent from other threads run there): that
// one is final, and the front end goes no further with this Search.
int PrepareSearch();
// Sends the first request of the search in the given mode; 0 when it could not be sent. When the
// run's blocks are missing and cannot be made, "NOT ENOUGH MEMORY FOR THE SEARCH" and 0.
int LaunchSearch(HWND window, SearchMode mode);
