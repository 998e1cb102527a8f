// lotquery's search: keywords or a category listing, run to the end on the engine.
#pragma once

#include <string>

#include "health/page_health.h"
#include "options/search_options.h"
#include "output/search_reporter.h"

int RunSearchCommandLine(int argc, char** argv);
// A search stopped by a signal exits with this plus the signal's number (130 for Ctrl-C).
const int INTERRUPTED_STATUS = 128;
inline bool WasInterrupted(int status) { return status > INTERRUPTED_STATUS; }
// The text of lotquery --help: the forms of the command, the options and what the exit says.
std::string SearchUsage();

// Runs the search the options describe; results go to the tap when there is one, every item
// page read to the health report when there is one. Returns the exit status of a search.
int RunSearch(SearchOptions options, SearchTap* tap, HealthReport* health);
