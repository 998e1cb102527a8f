// Reading a search's command line, and setting the search fields as the window program does.
#include "options/search_options.h"

#include <cstring>

#include "options/category_names.h"
#include "options/option_values.h"
#include "engine.h"
#include "listing_kinds.h"
#include "windows1252.h"

namespace {

// A listing kind by its path word or its index.
bool ReadListingKind(const std::string& word, int& kind) {
  // The word is tried first, then the index. The index is compared as text, so "2" matches but
  // "02" and "+2" do not. On failure kind is left as it was.
  ListingKind named;
  if (ParseListingKind(word, named)) {
    kind = static_cast<int>(named);
    return true;
  }
  for (int k = 0; k < LISTING_KIND_COUNT; ++k) {
    if (word == std::to_string(k)) {
      kind = k;
      return true;
    }
  }
  return false;
}

}  // namespace

// The help text and the message of a refused --listing are both built from this, so they follow
// the engine's table when a kind is added.
std::string ListingKindWords() {
  std::string words;
  for (int k = 0; k < LISTING_KIND_COUNT; ++k) words += (k ? ", " : "") + std::string(ListingKindWord(k));
  return words;
}

std::string ListingKindIndexes() { return "0.." + std::to_string(LISTING_KIND_COUNT - 1); }

namespace {

// Reads from the first character with the engine's ReadInteger and drops the cursor, since the
// value checks have already dealt with the whole text.
int32_t Integer(const std::string& text) {
  int32_t cursor = 0;
  return ReadInteger(text.c_str(), cursor);
}

// A date typed for --from or --to; empty switches the filter off, as an emptied field does.
int32_t DateValue(const std::string& text) {
  // Stays 0 for an empty text. The problem can be ignored because CheckDate accepted the same text
  // while the command line was parsed.
  int32_t value = 0;
  std::string ignored;
  if (!text.empty()) ReadDateValue(text, value, ignored);
  return value;
}

// Value checks: each takes the option's name (for its message), the value as typed, the options
// read so far, and says in one line what is wrong.

bool CheckDate(const std::string& name, const std::string& text, SearchOptions&, std::string& problem) {
  // The date read here is dropped: the check only decides whether the text is kept, and DateValue
  // reads it again when the fields are applied. ReadDateValue does not know which option it
  // serves, so the name is put in front of its message.
  int32_t value = 0;
  if (text.empty() || ReadDateValue(text, value, problem)) return true;
  problem = name + ": " + problem;
  return false;
}

// Unlike the filters, this has no off state: 0 and an empty value are both refused.
bool CheckHits(const std::string&, const std::string& text, SearchOptions&, std::string& problem) {
  int64_t hits = 0;
  if (ReadWholeNumber(text, 1, 1000000, hits)) return true;
  problem = "--hits takes a whole number from 1 to 1000000, not \"" + text + "\"";
  return false;
}

// Empty or 0 switches the filter off, as an emptied box does; anything else but digits would
// switch it off or to another value without a word.
bool CheckCount(const std::string& name, const std::string& text, SearchOptions&, std::string& problem) {
  // The upper bound is INT32_MAX because Integer later reads the same text into an int32_t.
  int64_t value = 0;
  if (text.empty() || ReadWholeNumber(text, 0, INT32_MAX, value)) return true;
  problem = name + " takes a whole number from 0 to " + std::to_string(INT32_MAX) + ", not \"" + text + "\"";
  return false;
}

bool CheckPrice(const std::string&, const std::string& text, SearchOptions&, std::string& problem) {
  double price = 0;
  return ReadPriceValue(text, price, problem);
}

// A number is taken as it stands; a name is kept (in Windows-1252) to be looked up in the file.
bool CheckCategory(const std::string&, const std::string& text, SearchOptions& options, std::string& problem) {
  // A number drops the name of an earlier --category, so ResolveCategoryName has nothing to look
  // up. Fields are applied in order, so this later number is the one that holds.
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
  return true;
}

// A switch that sets its flag in the options.
template <bool SearchOptions::*flag>
bool SetSwitch(const std::string&, const std::string&, SearchOptions& options, std::string&) {
  // The flag is a template argument, so each switch gets its own function with the plain signature
  // that the table's read pointer needs.
  options.*flag = true;
  return true;
}

bool ReadCategoryFile(const std::string&, const std::string& text, SearchOptions& options, std::string&) {
  // The path is not checked here. The file is opened only when ResolveCategoryName has a name to
  // look up, so a numeric --category works without it.
  options.categoryFile = text;
  return true;
}

bool ReadTimeout(const std::string&, const std::string& text, SearchOptions& options, std::string& problem) {
  // Written straight into the options, as no search field holds it. A refused value leaves the
  // default in place.
  return ReadSecondsValue(text, options.timeoutSeconds, problem);
}

bool ReadListing(const std::string&, const std::string& text, SearchOptions& options, std::string& problem) {
  if (!ReadListingKind(text, options.listingKind)) {
    problem = "--listing takes " + ListingKindWords() + " or " + ListingKindIndexes() + ", not \"" + text + "\"";
    return false;
  }
  // The mode also serves as the sign that --listing was given: ParseSearchOptions reads it to
  // decide whether keywords are required or forbidden.
  options.mode = CATEGORY_MODE;
  return true;
}

bool ReadFormat(const std::string&, const std::string& text, SearchOptions& options, std::string& problem) {
  if (ParseOutputFormat(text, options.format)) return true;
  problem = "--format takes table, tsv, csv or json, not \"" + text + "\"";
  return false;
}

bool ReadProgram(const std::string&, const std::string& text, SearchOptions& options, std::string& problem) {
  if (text == "lotpage") {
    options.program = PROGRAM_LOTPAGE;
  } else if (text == "lotscope") {
    options.program = PROGRAM_LOTSCOPE;
  } else {
    problem = "--flavor takes lotpage or lotscope, not \"" + text + "\"";
    return false;
  }
  return true;
}

// How each field option sets searchSettings, by the window program's own reading of the value.
void ApplyCategory(const std::string& text) { searchSettings.category = Integer(text); }
// Uses ReadDecimal, the reading that ReadPriceValue compared with strtod's, so the ceiling set is
// the one that was checked.
void ApplyPrice(const std::string& text) {
  int32_t cursor = 0;
  ApplyMaxPrice(ReadDecimal(text.c_str(), cursor));
}
void ApplyFeedback(const std::string& text) { ApplyMinFeedback(Integer(text)); }
void ApplyMinutes(const std::string& text) { ApplyMaxMinutes(Integer(text)); }
void ApplyFrom(const std::string& text) { ApplyDateFrom(DateValue(text)); }
void ApplyTo(const std::string& text) { ApplyDateTo(DateValue(text)); }
void ApplyHits(const std::string& text) { ApplyMaxHits(Integer(text)); }
// A switch has no value to read; its presence alone ends the title-only search.
void ApplyDescriptions(const std::string&) { ApplyTitleOnly(false); }

// The words of the engine's listing table, as the help lists them.
const std::string LISTING_HELP = ListingKindWords() + " (or " + ListingKindIndexes() + ")";

// Every option of a search, in the order the help lists them. A field option (one that applies)
// is kept as typed and applied after the defaults, in the order given.
const SearchOption SEARCH_OPTIONS[] = {
    {"--listing", "KIND", LISTING_HELP.c_str(), false, ReadListing, nullptr},
    {CATEGORY_OPTION, "C", "category number, or a name from the category file (required for --listing)", false,
     CheckCategory, ApplyCategory},
    {"--category-file", "F", "the category file that names are looked up in (default: category)", false,
     ReadCategoryFile, nullptr},
    {"--max-price", "X", "drop items priced above X (a plain decimal: 25, 1,234.50)", false, CheckPrice, ApplyPrice},
    {"--min-feedback", "N", "drop items whose seller has less feedback", false, CheckCount, ApplyFeedback},
    {"--max-minutes", "N", "drop items with more minutes left", false, CheckCount, ApplyMinutes},
    {"--from", "DATE", "drop items ending before this date (M/D/YYYY or YYYY-MM-DD)", false, CheckDate, ApplyFrom},
    {"--to", "DATE", "drop items ending after this date", false, CheckDate, ApplyTo},
    {"--hits", "N", "most items to collect, 1 to 1000000 (default 200)", false, CheckHits, ApplyHits},
    {"--descriptions", nullptr, "search descriptions too", false, nullptr, ApplyDescriptions},
    {"--timeout", "SECONDS", "end the search when a connection sends nothing this long (default 30)", false,
     ReadTimeout, nullptr},
    {"--flavor", "NAME", "lotpage (default) or lotscope: that program's texts and defaults", false, ReadProgram,
     nullptr},
    {"--format", "F", "table (default), tsv, csv (RFC 4180) or json", true, ReadFormat, nullptr},
    {"--trace", nullptr, "every status, error and result as a JSON line on standard error", true,
     SetSwitch<&SearchOptions::trace>, nullptr},
    {"--health", nullptr,
     "after the results, on standard error: the markers and fields read on\n"
     "each item page, each field's extraction rate, and warnings",
     true, SetSwitch<&SearchOptions::health>, nullptr},
    {"--version", nullptr, "the program's version", false, SetSwitch<&SearchOptions::version>, nullptr},
    {"--help", nullptr, nullptr, false, SetSwitch<&SearchOptions::help>, nullptr},
    {"-h", nullptr, nullptr, false, SetSwitch<&SearchOptions::help>, nullptr},
};

// Where the help column starts: after "  ", the option and its value name, and two blanks.
const size_t HELP_COLUMN = 21;

// The refusal is either the exact text "not UTF-8" or a description of what the code page lacks,
// which is fitted into the second message. The comparison depends on that wording in
// Windows1252FromUtf8.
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

// Names match whole and with their case, so "--hit" and "--hits=50" are not found. The pointer
// leads into the static table and stays valid while the program runs.
const SearchOption* FindSearchOption(const std::string& name) {
  for (const SearchOption& option : SEARCH_OPTIONS) {
    if (name == option.name) return &option;
  }
  return nullptr;
}

std::string SearchOptionsHelp() {
  std::string out;
  for (const SearchOption& option : SEARCH_OPTIONS) {
    // Entries without help text, --help and -h, are accepted on the command line but not listed.
    if (!option.help) continue;
    std::string head = std::string("  ") + option.name + (option.valueName ? std::string(" ") + option.valueName : "");
    // "  --hits N" is 10 characters long and gets 11 blanks, which puts its help at column 21. A
    // head of 20 or more gets two blanks and pushes its text to the right; without that case the
    // unsigned subtraction would wrap for a head longer than the column.
    out += head + std::string(head.size() + 2 > HELP_COLUMN ? 2 : HELP_COLUMN - head.size(), ' ');
    for (const char* c = option.help; *c; ++c) {
      out += *c;
      // Further lines of a help text are indented to the same column as the first.
      if (*c == '\n') out += std::string(HELP_COLUMN, ' ');
    }
    out += '\n';
  }
  return out;
}

// Options and keywords may be mixed in any order. The loop sorts them, checking each value as it
// comes; the rules about keywords against --listing wait until everything has been read. The
// options may be partly filled when this returns false.
bool ParseSearchOptions(int argc, char** argv, SearchOptions& options, std::string& problem) {
  std::vector<std::string> words;
  for (int i = 0; i < argc; ++i) {
    std::string arg = argv[i];
    // Everything after "--" is a keyword, even a word that starts with a dash or spells an option.
    if (arg == "--") {
      for (++i; i < argc; ++i) words.push_back(argv[i]);
      break;
    }
    const SearchOption* option = FindSearchOption(arg);
    if (!option) {
      // A lone "-" is taken as a keyword; anything longer that starts with a dash must be a known
      // option.
      if (arg.size() > 1 && arg[0] == '-') {
        problem = "unknown option " + arg;
        return false;
      }
      words.push_back(arg);
      continue;
    }
    std::string value;
    if (option->valueName) {
      if (i + 1 >= argc) {
        problem = arg + " needs a value";
        return false;
      }
      // The next word is the value whatever it looks like: in "--hits --trace" the value is
      // "--trace", which CheckHits then refuses.
      value = argv[++i];
    }
    // The check comes before the entry is kept, so fields holds only text that passed. Options
    // with both functions, such as --max-price, go through both steps.
    if (option->read && !option->read(arg, value, options, problem)) return false;
    if (option->apply) options.fields.emplace_back(arg, value);
  }
  // Help and version need no keywords, so the rules below are skipped. A bad option anywhere on
  // the line has already failed by now.
  if (options.help || options.version) return true;
  bool listing = options.mode == CATEGORY_MODE;
  if (listing && !words.empty()) {
    problem = "give keywords or --listing, not both";
    return false;
  }
  if (!listing && words.empty()) {
    problem = "give keywords to search for, or --listing KIND";
    return false;
  }
  options.mode = listing ? CATEGORY_MODE : KEYWORD_MODE;
  // The words "old" and "coins" become "old coins". For a listing there are no words and keywords
  // stays empty.
  for (size_t k = 0; k < words.size(); ++k) {
    std::string word;
    if (!ConvertKeyword(words[k], word, problem)) return false;
    options.keywords += (k ? " " : "") + word;
  }
  return true;
}

// Call this between ParseSearchOptions and ApplySearchFields: ApplyCategory reads an integer, so a
// name must have become digits by then. When the lookup fails, the fields and the name are left as
// they were.
bool ResolveCategoryName(SearchOptions& options, std::string& problem) {
  if (options.categoryName.empty()) return true;
  int32_t number = 0;
  if (!FindCategoryNumber(options.categoryFile, options.categoryName, number, problem)) return false;
  for (auto& field : options.fields) {
    int64_t typed = 0;
    // Entries that are already numbers stay. If several names were typed, each gets the number of
    // the last one, the only name kept in categoryName.
    if (field.first == CATEGORY_OPTION && !ReadWholeNumber(field.second, 0, INT32_MAX, typed)) {
      field.second = std::to_string(number);
    }
  }
  // With the name cleared, a second call returns at once without opening the file.
  options.categoryName.clear();
  return true;
}

// Run this after the defaults are set, or they would overwrite the typed values. Entries are
// applied in the order given, so with "--hits 50 --hits 80" the 80 holds.
void ApplySearchFields(const SearchOptions& options) {
  for (const auto& [name, text] : options.fields) {
    const SearchOption* option = FindSearchOption(name);
    if (option && option->apply) option->apply(text);
  }
}
