// The command line of a search, read into what the engine's settings need.
#pragma once

#include <string>
#include <vector>

#include "output/result_output.h"
#include "engine.h"

struct SearchOptions {
  SearchMode mode = KEYWORD_MODE;
  std::string keywords;  // joined with single blanks, in Windows-1252 as the site reads them
  int listingKind = 0;
  ProgramKind program = PROGRAM_LOTPAGE;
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

// One option of a search: its name, the value it takes, its help, how its value is checked and
// read, and how it sets the search.
struct SearchOption {
  const char* name;
  const char* valueName;  // "N", "DATE", ...; nullptr for a switch
  const char* help;       // the help text's lines ("\n" between them); nullptr: not listed
  bool runOnly;           // belongs to each run of a search, never to a saved search
  // Checks the value (a switch gets ""), and reads it into the options where it belongs there;
  // false with a one-line problem. nullptr takes any value.
  bool (*read)(const std::string& name, const std::string& value, SearchOptions& options, std::string& problem);
  // A field option: kept as typed in `fields`, then set into searchSettings by this.
  void (*apply)(const std::string& value);
};

inline constexpr char CATEGORY_OPTION[] = "--category";

// The option of that name, or nullptr.
const SearchOption* FindSearchOption(const std::string& name);
// The help's lines of the options, one or more per listed option, the help in one column.
std::string SearchOptionsHelp();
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
