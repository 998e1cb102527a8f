// lotquery's search: keywords or a category listing, run to the end on the engine.
#pragma once

#include "page_health.h"
#include "search/run_state.h"
#include "search_options.h"

int RunSearchCommandLine(int argc, char** argv);
extern const char SEARCH_USAGE[];

// Where a search built into another command (a saved search's run) hands its accepted items,
// in place of standard output.
struct SearchTap {
  virtual ~SearchTap() = default;
  virtual void Result(const ItemResult& result) = 0;
  // Each error box's text, as the search shows it (it is still shown on standard error).
  virtual void Error(const char*) {}
};
// Runs the search the options describe; results go to the tap when there is one, every item
// page read to the health report when there is one. Returns the exit status of a search.
int RunSearch(const SearchOptions& options, SearchTap* tap, HealthReport* health);
