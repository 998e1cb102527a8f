// The command line of a search, read into what the engine's settings need.
#pragma once

#include <string>
#include <vector>

#include "result_output.h"
#include "search/flavour.h"
#include "search/search_start.h"

struct SearchOptions {
  SearchMode mode = KEYWORD_MODE;
  std::string keywords;  // joined with single blanks
  int listingKind = 0;
  Flavour flavour = FLAVOUR_LOTPAGE;
  OutputFormat format = FORMAT_TABLE;
  bool trace = false;
  bool health = false;  // a parse-health report of the item pages read
  bool help = false;
  // Entries as typed, applied in order after the defaults, as a front end's fields would be.
  std::vector<std::pair<std::string, std::string>> fields;
};

// Reads argv; false with a message in problem on bad usage.
bool ParseSearchOptions(int argc, char** argv, SearchOptions& options, std::string& problem);
// The typed fields into searchSettings (and ResizeRun for --hits), read as the window program reads them.
void ApplySearchFields(const SearchOptions& options);
