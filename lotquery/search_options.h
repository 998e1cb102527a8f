// The command line of a search, read into what the engine's settings need.
#pragma once

#include <string>
#include <vector>

#include "result_output.h"
#include "search/flavour.h"
#include "search/search_start.h"

struct SearchOptions {
  SearchMode mode = KEYWORD_MODE;
  std::string keywords;  // joined with single blanks, in Windows-1252 as the site reads them
  int listingKind = 0;
  Flavour flavour = FLAVOUR_LOTPAGE;
  OutputFormat format = FORMAT_TABLE;
  bool trace = false;
  bool health = false;  // a parse-health report of the item pages read
  bool help = false;
  bool version = false;
  double timeoutSeconds = 30;          // a connection silent this long ends the search
  std::string categoryName;            // --category NAME (Windows-1252), looked up in the file
  std::string categoryFile = "category";
  // Entries as typed (checked), applied in order after the defaults, as a front end's fields would be.
  std::vector<std::pair<std::string, std::string>> fields;
};

// Reads argv (UTF-8); false with a one-line message in problem on bad usage.
bool ParseSearchOptions(int argc, char** argv, SearchOptions& options, std::string& problem);
// The words --listing takes, from the engine's table ("endtoday, newtoday, ..."), and their indexes ("0..4").
std::string ListingKindWords();
std::string ListingKindIndexes();
// --category NAME: the number of that name in the category file, put in place of the name.
// False with a message listing the closest names when the name is not there.
bool ResolveCategoryName(SearchOptions& options, std::string& problem);
// The typed fields into searchSettings (and ResizeRun for --hits), by the rules every front end keeps.
void ApplySearchFields(const SearchOptions& options);
