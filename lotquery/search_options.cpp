// Reading a search's command line, and setting the search fields as the window program does.
#include "search_options.h"

#include <cstring>

#include "scrape/scanners.h"
#include "search/listings.h"
#include "search/run_state.h"
#include "search/setting_rules.h"
#include "search/settings.h"

namespace {

const char* const FIELD_OPTIONS[] = {"--category", "--max-price", "--min-feedback", "--max-minutes",
                                     "--from",     "--to",        "--hits"};

bool IsFieldOption(const std::string& arg) {
  for (const char* name : FIELD_OPTIONS)
    if (arg == name) return true;
  return false;
}

bool ParseListingKind(const std::string& word, int& kind) {
  for (int k = 0; k < LISTING_KIND_COUNT; ++k) {
    if (word == ListingKindName(k) || word == std::to_string(k)) {
      kind = k;
      return true;
    }
  }
  return false;
}

int32_t Integer(const std::string& text) {
  int32_t cursor = 0;
  return ReadInteger(text.c_str(), cursor);
}

// Month, day and year split at "/", each read as a whole number: year * 10000 + month * 100 + day.
int32_t Date(const std::string& text) {
  int32_t parts[3] = {0, 0, 0};
  size_t start = 0;
  for (int i = 0; i < 3 && start <= text.size(); ++i) {
    size_t slash = text.find('/', start);
    std::string part = text.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    parts[i] = Integer(part);
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  uint32_t value = static_cast<uint32_t>(parts[2]) * 10000u + static_cast<uint32_t>(parts[0]) * 100u +
                   static_cast<uint32_t>(parts[1]);
  return static_cast<int32_t>(value);
}

}  // namespace

bool ParseSearchOptions(int argc, char** argv, SearchOptions& options, std::string& problem) {
  std::vector<std::string> words;
  bool listing = false;
  for (int i = 0; i < argc; ++i) {
    std::string arg = argv[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= argc) {
        problem = arg + " needs a value";
        return false;
      }
      out = argv[++i];
      return true;
    };
    std::string v;
    if (arg == "--help" || arg == "-h") {
      options.help = true;
    } else if (arg == "--trace") {
      options.trace = true;
    } else if (arg == "--health") {
      options.health = true;
    } else if (arg == "--descriptions") {
      options.fields.emplace_back(arg, "");
    } else if (IsFieldOption(arg)) {
      if (!value(v)) return false;
      options.fields.emplace_back(arg, v);
    } else if (arg == "--listing") {
      if (!value(v)) return false;
      if (!ParseListingKind(v, options.listingKind)) {
        problem = "--listing takes endtoday, newtoday, list, going, completed or 0..4, not \"" + v + "\"";
        return false;
      }
      listing = true;
    } else if (arg == "--format") {
      if (!value(v)) return false;
      if (!ParseOutputFormat(v, options.format)) {
        problem = "--format takes table, tsv or json, not \"" + v + "\"";
        return false;
      }
    } else if (arg == "--flavor") {
      if (!value(v)) return false;
      if (v == "lotpage") options.flavour = FLAVOUR_LOTPAGE;
      else if (v == "lotscope") options.flavour = FLAVOUR_LOTSCOPE;
      else {
        problem = "--flavor takes lotpage or lotscope, not \"" + v + "\"";
        return false;
      }
    } else if (arg == "--") {
      for (++i; i < argc; ++i) words.push_back(argv[i]);
    } else if (arg.size() > 1 && arg[0] == '-') {
      problem = "unknown option " + arg;
      return false;
    } else {
      words.push_back(arg);
    }
  }
  if (options.help) return true;
  if (listing && !words.empty()) {
    problem = "give keywords or --listing, not both";
    return false;
  }
  if (!listing && words.empty()) {
    problem = "give keywords to search for, or --listing KIND";
    return false;
  }
  options.mode = listing ? CATEGORY_MODE : KEYWORD_MODE;
  for (size_t k = 0; k < words.size(); ++k) options.keywords += (k ? " " : "") + words[k];
  return true;
}

void ApplySearchFields(const SearchOptions& options) {
  for (const auto& [name, text] : options.fields) {
    if (name == "--category") {
      searchSettings.category = Integer(text);
    } else if (name == "--max-price") {
      int32_t cursor = 0;
      ApplyMaxPrice(ReadDecimal(text.c_str(), cursor));
    } else if (name == "--min-feedback") {
      ApplyMinFeedback(Integer(text));
    } else if (name == "--max-minutes") {
      ApplyMaxMinutes(Integer(text));
    } else if (name == "--from") {
      ApplyDateFrom(Date(text));
    } else if (name == "--to") {
      ApplyDateTo(Date(text));
    } else if (name == "--hits") {
      ApplyMaxHits(Integer(text));
    } else if (name == "--descriptions") {
      ApplyTitleOnly(false);
    }
  }
}
