// lotquery's search: keywords or a category listing, run to the end on the engine.
#pragma once

#include "page_health.h"
#include "search_options.h"
#include "search_reporter.h"

int RunSearchCommandLine(int argc, char** argv);
std::string SearchUsage();

// Runs the search the options describe; results go to the tap when there is one, every item
// page read to the health report when there is one. Returns the exit status of a search.
int RunSearch(SearchOptions options, SearchTap* tap, HealthReport* health);
