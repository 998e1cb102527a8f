// Reading a search's command line, and setting the search fields as the window program does.
#include "search_options.h"

#include <cstring>

#include "category_names.h"
#include "option_values.h"
#include "scrape/scanners.h"
#include "search/listings.h"
#include "search/run_state.h"
#include "search/setting_rules.h"
#include "search/settings.h"
#include "text_out.h"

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
    if (word == LISTING_PATH_WORDS[k] || word == std::to_string(k)) {
      kind = k;
      return true;
    }
  }
  return false;
}

}  // namespace

std::string ListingKindWords() {
  std::string words;
  for (int k = 0; k < LISTING_KIND_COUNT; ++k) words += (k ? ", " : "") + std::string(LISTING_PATH_WORDS[k]);
  return words;
}

std::string ListingKindIndexes() { return "0.." + std::to_string(LISTING_KIND_COUNT - 1); }

namespace {

int32_t Integer(const std::string& text) {
  int32_t cursor = 0;
  return ReadInteger(text.c_str(), cursor);
}

// A date typed for --from or --to; empty switches the filter off, as an emptied field does.
int32_t DateValue(const std::string& text) {
  int32_t value = 0;
  std::string ignored;
  if (!text.empty()) ReadDateValue(text, value, ignored);
  return value;
}

// Checks the value of a field option; the window program's reading then applies it.
bool CheckField(const std::string& name, const std::string& text, SearchOptions& options, std::string& problem) {
  if (name == "--from" || name == "--to") {
    int32_t value = 0;
    if (text.empty() || ReadDateValue(text, value, problem)) return true;
    problem = name + ": " + problem;
    return false;
  }
  if (name == "--hits") {
    int64_t hits = 0;
    if (ReadWholeNumber(text, 1, 1000000, hits)) return true;
    problem = "--hits takes a whole number from 1 to 1000000, not \"" + text + "\"";
    return false;
  }
  if (name == "--min-feedback" || name == "--max-minutes") {
    // Empty or 0 switches the filter off, as an emptied box does; anything else but digits
    // would switch it off or to another value without a word.
    int64_t value = 0;
    if (text.empty() || ReadWholeNumber(text, 0, INT32_MAX, value)) return true;
    problem = name + " takes a whole number from 0 to " + std::to_string(INT32_MAX) + ", not \"" + text + "\"";
    return false;
  }
  if (name == "--max-price") {
    double price = 0;
    return ReadPriceValue(text, price, problem);
  }
  if (name == "--category") {
    int64_t number = 0;
    if (ReadWholeNumber(text, 0, INT32_MAX, number)) {
      options.categoryName.clear();
      return true;
    }
    std::string refused;
    if (text.empty() || !Windows1252FromUtf8(text, options.categoryName, refused)) {
      problem = "--category takes a category number or a name from the category file, not \"" + text + "\"";
      return false;
    }
  }
  return true;
}

bool ConvertKeyword(const std::string& word, std::string& out, std::string& problem) {
  std::string refused;
  if (Windows1252FromUtf8(word, out, refused)) return true;
  if (refused == "not UTF-8") {
    problem = "the keyword \"" + word + "\" is not UTF-8 text";
  } else {
    problem = "the keyword \"" + word + "\" has " + refused + ", which the site's code page (Windows-1252) lacks";
  }
  return false;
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
    } else if (arg == "--version") {
      options.version = true;
    } else if (arg == "--trace") {
      options.trace = true;
    } else if (arg == "--health") {
      options.health = true;
    } else if (arg == "--descriptions") {
      options.fields.emplace_back(arg, "");
    } else if (IsFieldOption(arg)) {
      if (!value(v) || !CheckField(arg, v, options, problem)) return false;
      options.fields.emplace_back(arg, v);
    } else if (arg == "--category-file") {
      if (!value(options.categoryFile)) return false;
    } else if (arg == "--timeout") {
      if (!value(v) || !ReadSecondsValue(v, options.timeoutSeconds, problem)) return false;
    } else if (arg == "--listing") {
      if (!value(v)) return false;
      if (!ParseListingKind(v, options.listingKind)) {
        problem = "--listing takes " + ListingKindWords() + " or " + ListingKindIndexes() + ", not \"" + v + "\"";
        return false;
      }
      listing = true;
    } else if (arg == "--format") {
      if (!value(v)) return false;
      if (!ParseOutputFormat(v, options.format)) {
        problem = "--format takes table, tsv, csv or json, not \"" + v + "\"";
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
  if (options.help || options.version) return true;
  if (listing && !words.empty()) {
    problem = "give keywords or --listing, not both";
    return false;
  }
  if (!listing && words.empty()) {
    problem = "give keywords to search for, or --listing KIND";
    return false;
  }
  options.mode = listing ? CATEGORY_MODE : KEYWORD_MODE;
  for (size_t k = 0; k < words.size(); ++k) {
    std::string word;
    if (!ConvertKeyword(words[k], word, problem)) return false;
    options.keywords += (k ? " " : "") + word;
  }
  return true;
}

bool ResolveCategoryName(SearchOptions& options, std::string& problem) {
  if (options.categoryName.empty()) return true;
  int32_t number = 0;
  if (!FindCategoryNumber(options.categoryFile, options.categoryName, number, problem)) return false;
  for (auto& field : options.fields) {
    int64_t typed = 0;
    if (field.first == "--category" && !ReadWholeNumber(field.second, 0, INT32_MAX, typed)) {
      field.second = std::to_string(number);
    }
  }
  options.categoryName.clear();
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
      ApplyDateFrom(DateValue(text));
    } else if (name == "--to") {
      ApplyDateTo(DateValue(text));
    } else if (name == "--hits") {
      ApplyMaxHits(Integer(text));
    } else if (name == "--descriptions") {
      ApplyTitleOnly(false);
    }
  }
}
