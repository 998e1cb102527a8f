// lotquery's command line: modes, usage errors, and the fields set as the window program sets them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "options/category_names.h"
#include "output/reporter.h"
#include "output/result_output.h"
#include "output/search_reporter.h"
#include "search/program_traits.h"
#include "search/run_state.h"
#include "search/settings.h"
#include "options/search_options.h"
#include "output/text_out.h"
#include "windows1252.h"

void UseReporter(Reporter*) {}

namespace {

bool Parse(std::vector<std::string> args, SearchOptions& options, std::string& problem) {
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(&a[0]);
  return ParseSearchOptions(static_cast<int>(argv.size()), argv.data(), options, problem);
}

TEST(LotqueryOptions, KeywordsJoinedWithSingleBlanks) {
  SearchOptions o;
  std::string problem;
  ASSERT_TRUE(Parse({"red", "car", "--format", "tsv"}, o, problem));
  EXPECT_EQ(o.mode, KEYWORD_MODE);
  EXPECT_EQ(o.keywords, "red car");
  EXPECT_EQ(o.format, FORMAT_TSV);
}

TEST(LotqueryOptions, ListingByWordOrIndex) {
  const struct { const char* kind; int index; } cases[] = {
      {"endtoday", 0}, {"newtoday", 1}, {"list", 2}, {"going", 3}, {"completed", 4}, {"0", 0}, {"4", 4}};
  for (const auto& c : cases) {
    SearchOptions o;
    std::string problem;
    ASSERT_TRUE(Parse({"--listing", c.kind, "--category", "12"}, o, problem)) << c.kind;
    EXPECT_EQ(o.mode, CATEGORY_MODE);
    EXPECT_EQ(o.listingKind, c.index);
  }
}

TEST(LotqueryOptions, BadUsageIsRefused) {
  const std::vector<std::vector<std::string>> cases = {
      {},                                  // nothing to search for
      {"--listing", "5"},                  // no such listing
      {"--listing", "going", "vase"},      // both modes
      {"--format", "xml", "vase"},
      {"--flavor", "other", "vase"},
      {"--hits"},                          // value missing
      {"--bogus", "vase"},
  };
  for (const auto& args : cases) {
    SearchOptions o;
    std::string problem;
    EXPECT_FALSE(Parse(args, o, problem));
    EXPECT_FALSE(problem.empty());
  }
}

struct FieldCase {
  std::vector<std::string> args;
  void (*check)(const SearchSettings&);
};

TEST(LotqueryOptions, FieldsReadAsTheWindowProgramReadsThem) {
  const FieldCase cases[] = {
      {{"--max-price", "1,234.50"}, [](const SearchSettings& s) { EXPECT_EQ(s.maxPrice, 1234.5); EXPECT_TRUE(s.maxPriceOn); }},
      // An emptied price field stores 0 and turns the ceiling off.
      {{"--max-price", ""}, [](const SearchSettings& s) { EXPECT_EQ(s.maxPrice, 0.0); EXPECT_FALSE(s.maxPriceOn); }},
      {{"--min-feedback", "10"}, [](const SearchSettings& s) { EXPECT_EQ(s.minFeedback, 10); EXPECT_TRUE(s.minFeedbackOn); }},
      {{"--min-feedback", "0"}, [](const SearchSettings& s) { EXPECT_EQ(s.minFeedback, 0); EXPECT_FALSE(s.minFeedbackOn); }},
      {{"--min-feedback", ""}, [](const SearchSettings& s) { EXPECT_EQ(s.minFeedback, 0); EXPECT_FALSE(s.minFeedbackOn); }},
      {{"--min-feedback", "2147483647"}, [](const SearchSettings& s) { EXPECT_EQ(s.minFeedback, 2147483647); EXPECT_TRUE(s.minFeedbackOn); }},
      {{"--max-minutes", ""}, [](const SearchSettings& s) { EXPECT_EQ(s.maxMinutes, 0); EXPECT_FALSE(s.maxMinutesOn); }},
      {{"--max-minutes", "60"}, [](const SearchSettings& s) { EXPECT_EQ(s.maxMinutes, 60); EXPECT_TRUE(s.maxMinutesOn); }},
      {{"--from", "12/20/2001"}, [](const SearchSettings& s) { EXPECT_EQ(s.dateFrom, 20011220); EXPECT_TRUE(s.dateFromOn); }},
      {{"--to", "5/20/1999"}, [](const SearchSettings& s) { EXPECT_EQ(s.dateTo, 19990520); EXPECT_TRUE(s.dateToOn); }},
      {{"--to", "2000-02-29"}, [](const SearchSettings& s) { EXPECT_EQ(s.dateTo, 20000229); EXPECT_TRUE(s.dateToOn); }},
      {{"--from", ""}, [](const SearchSettings& s) { EXPECT_EQ(s.dateFrom, 0); EXPECT_FALSE(s.dateFromOn); }},
      {{"--category", "1234"}, [](const SearchSettings& s) { EXPECT_EQ(s.category, 1234); }},
      {{"--descriptions"}, [](const SearchSettings& s) { EXPECT_EQ(s.titleOnly, 'n'); }},
      {{"--hits", "250"}, [](const SearchSettings& s) { EXPECT_EQ(s.maxHits, 250); EXPECT_EQ(searchRun.capacity, 250); }},
      {{}, [](const SearchSettings& s) { EXPECT_EQ(s.maxHits, 200); EXPECT_EQ(s.titleOnly, 'y'); EXPECT_EQ(s.maxPrice, 1e13); }},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = c.args;
    args.push_back("vase");
    SearchOptions o;
    std::string problem;
    ASSERT_TRUE(Parse(args, o, problem)) << problem;
    UseProgramTraits(PROGRAM_LOTPAGE);
    SetDefaultSettings();
    InitRunState();
    ApplySearchFields(o);
    c.check(searchSettings);
    FreeRunState();
  }
}

// Every value that would give a silently wrong search is bad usage, with a reason.
TEST(LotqueryOptions, BadValuesAreRefusedWithAReason) {
  const struct {
    std::vector<std::string> args;
    const char* reason;  // a part of the one-line problem
  } cases[] = {
      {{"--to", "12/20/01"}, "four digits"},
      {{"--from", "5/20/199"}, "four digits"},
      {{"--from", "2/30/2001"}, "not a date"},
      {{"--from", "2001-02-29"}, "not a date"},  // 2001 is no leap year
      {{"--to", "13/1/2001"}, "not a date"},
      {{"--to", "0/10/2001"}, "not a date"},
      {{"--to", "12/20"}, "M/D/YYYY or YYYY-MM-DD"},
      {{"--to", "12-20-2001"}, "M/D/YYYY or YYYY-MM-DD"},
      {{"--to", "tomorrow"}, "M/D/YYYY or YYYY-MM-DD"},
      {{"--to", "12/2x/2001"}, "M/D/YYYY or YYYY-MM-DD"},
      {{"--hits", "0"}, "1 to 1000000"},
      {{"--hits", "1000001"}, "1 to 1000000"},
      {{"--hits", "-5"}, "1 to 1000000"},
      {{"--hits", "12x"}, "1 to 1000000"},
      {{"--hits", ""}, "1 to 1000000"},
      {{"--min-feedback", "abc"}, "--min-feedback takes a whole number from 0 to 2147483647"},
      {{"--min-feedback", "1x"}, "--min-feedback takes a whole number"},
      {{"--min-feedback", "-1"}, "--min-feedback takes a whole number"},
      {{"--min-feedback", "-3"}, "--min-feedback takes a whole number"},
      {{"--min-feedback", "4294967296"}, "--min-feedback takes a whole number"},
      {{"--min-feedback", "2147483648"}, "--min-feedback takes a whole number"},
      {{"--min-feedback", " 5"}, "--min-feedback takes a whole number"},
      {{"--max-minutes", "abc"}, "--max-minutes takes a whole number from 0 to 2147483647"},
      {{"--max-minutes", "1x"}, "--max-minutes takes a whole number"},
      {{"--max-minutes", "-1"}, "--max-minutes takes a whole number"},
      {{"--max-minutes", "4294967296"}, "--max-minutes takes a whole number"},
      {{"--max-minutes", "1.5"}, "--max-minutes takes a whole number"},
      {{"--max-price", "1e5"}, "plain decimal"},
      {{"--max-price", "-5"}, "plain decimal"},
      {{"--max-price", "12.3.4"}, "plain decimal"},
      {{"--max-price", "1,23"}, "plain decimal"},
      {{"--max-price", "inf"}, "plain decimal"},
      {{"--max-price", "$5"}, "plain decimal"},
      {{"--max-price", "123456789012345678"}, "more digits"},
      {{"--timeout", "0"}, "seconds"},
      {{"--timeout", "-1"}, "seconds"},
      {{"--timeout", "soon"}, "seconds"},
      {{"--category", ""}, "category number or a name"},
      {{"vase", "\xe6\x97\xa5"}, "(U+65E5)"},    // a character Windows-1252 lacks
      {{"caf\xe9"}, "not UTF-8"},                 // Latin-1 bytes typed into a UTF-8 terminal
      {{"\xc3"}, "not UTF-8"},                    // cut short
      {{"\xc0\xaf"}, "not UTF-8"},                // overlong
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = c.args;
    if (args[0][0] == '-') args.push_back("vase");
    SearchOptions o;
    std::string problem;
    EXPECT_FALSE(Parse(args, o, problem)) << args[0] << " " << args[1];
    EXPECT_NE(problem.find(c.reason), std::string::npos) << problem;
    EXPECT_EQ(problem.find('\n'), std::string::npos) << problem;
  }
}

TEST(LotqueryOptions, GoodValuesAreTaken) {
  const std::vector<std::vector<std::string>> cases = {
      {"--hits", "1"}, {"--hits", "1000000"}, {"--max-price", "25"}, {"--max-price", ".5"},
      {"--max-price", "7."}, {"--max-price", "1,234,567.25"}, {"--timeout", "0.25"}, {"--from", "1/1/2001"},
      {"--to", "2001-12-31"}, {"--category", "0"}, {"--category-file", "cats"},
  };
  for (auto args : cases) {
    args.push_back("vase");
    SearchOptions o;
    std::string problem;
    EXPECT_TRUE(Parse(args, o, problem)) << args[0] << " " << args[1] << ": " << problem;
  }
  SearchOptions o;
  std::string problem;
  ASSERT_TRUE(Parse({"--timeout", "2.5", "--version"}, o, problem));
  EXPECT_EQ(o.timeoutSeconds, 2.5);
  EXPECT_TRUE(o.version);
}

// UTF-8 keywords are sent in Windows-1252, the site's code page.
TEST(LotqueryOptions, KeywordsReachTheSiteInWindows1252) {
  const struct {
    std::vector<std::string> words;
    std::string sent;
  } cases[] = {
      {{"caf\xc3\xa9"}, "caf\xe9"},
      {{"\xe2\x82\xac" "5", "na\xc3\xafve"}, "\x80" "5 na\xef" "ve"},  // the euro sign is 0x80
      {{"\xe2\x80\x9cquoted\xe2\x80\x9d"}, "\x93quoted\x94"},
      {{"\xc5\xb8"}, "\x9f"},  // Y with diaeresis
  };
  for (const auto& c : cases) {
    SearchOptions o;
    std::string problem;
    ASSERT_TRUE(Parse(c.words, o, problem)) << problem;
    EXPECT_EQ(o.keywords, c.sent);
  }
}

// The help and the parser read one table: every option the help lists is one the parser takes,
// with the value the help names, and the help's column holds for every line.
TEST(LotqueryOptions, HelpListsTheOptionsTheParserTakes) {
  std::string help = SearchOptionsHelp();
  int listed = 0;
  for (size_t at = 0; at < help.size();) {
    size_t end = help.find('\n', at);
    std::string line = help.substr(at, end - at);
    at = end + 1;
    ASSERT_GT(line.size(), 21u) << line;
    EXPECT_NE(line[21], ' ') << line;  // the help starts after 21 bytes
    EXPECT_EQ(line[20], ' ') << line;
    if (line[2] != '-') continue;  // a help text's second line
    std::string head = line.substr(2, 18);
    std::string name = head.substr(0, head.find(' '));
    std::string value = head.size() > name.size() ? head.substr(name.size() + 1) : "";
    value = value.substr(0, value.find(' '));
    const SearchOption* option = FindSearchOption(name);
    ASSERT_NE(option, nullptr) << name;
    EXPECT_EQ(option->valueName ? option->valueName : "", value) << name;
    ++listed;
  }
  EXPECT_GT(listed, 0);
  for (const char* unlisted : {"--help", "-h"}) {
    SearchOptions o;
    std::string problem;
    EXPECT_TRUE(Parse({unlisted}, o, problem)) << unlisted;
    EXPECT_TRUE(o.help);
  }
}

class CategoryNames : public ::testing::Test {
 protected:
  void SetUp() override {
    path = ::testing::TempDir() + "gavelry_lotquery_categories";
    FILE* f = std::fopen(path.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs("Antiques 20\nArt 0x20\nAntiquities 300\nCaf\xe9_Ware 41\nBooks 7\nbooks 8\n3D_Prints 55\nAntiques_&_Art:Antiques 1001\n", f);
    std::fclose(f);
  }
  void TearDown() override { std::remove(path.c_str()); }
  // The category number --category NAME resolves to; -1 with the problem when it does not.
  int32_t Resolve(const std::string& name, std::string& problem) {
    SearchOptions o;
    if (!Parse({"--category-file", path, "--category", name, "vase"}, o, problem)) return -1;
    if (!ResolveCategoryName(o, problem)) return -1;
    UseProgramTraits(PROGRAM_LOTPAGE);
    SetDefaultSettings();
    InitRunState();
    ApplySearchFields(o);
    FreeRunState();
    return searchSettings.category;
  }
  std::string path;
};

TEST_F(CategoryNames, NamesAreLookedUpInTheCategoryFile) {
  const struct {
    const char* name;
    int32_t number;
  } cases[] = {
      {"Antiques", 20}, {"Art", 32},            // the file's numbers as the reader reads them
      {"antiquities", 300},                     // case aside, when only one entry matches so
      {"Books", 7}, {"books", 8},               // as written first
      {"Caf\xc3\xa9_Ware", 41},                 // typed in UTF-8, held in Windows-1252
      {"3D_Prints", 55},                        // a name may begin with a digit
      {"Antiques & Art:Antiques", 1001},        // blanks as the site names it, underscores in the file
      {"Antiques_&_Art:Antiques", 1001},        // or as the file writes it
      {"antiques & art:antiques", 1001},
      {"Caf\xc3\xa9 Ware", 41},
      {"12", 12},                               // a number is a number
  };
  for (const auto& c : cases) {
    std::string problem;
    EXPECT_EQ(Resolve(c.name, problem), c.number) << c.name << ": " << problem;
  }
}

TEST_F(CategoryNames, UnknownNameListsTheClosestNames) {
  std::string problem;
  EXPECT_EQ(Resolve("Antiqes", problem), -1);
  EXPECT_NE(problem.find("no category \"Antiqes\""), std::string::npos) << problem;
  EXPECT_NE(problem.find("the closest: Antiques, Antiquities, Art"), std::string::npos) << problem;
  EXPECT_EQ(Resolve("BOOKS", problem), -1);  // two entries match but for case: not a guess
  EXPECT_NE(problem.find("Books, books"), std::string::npos) << problem;
  // The closest names are shown as the file writes them, the name as it was typed.
  EXPECT_EQ(Resolve("Antiques & Art:Antique", problem), -1);
  EXPECT_NE(problem.find("no category \"Antiques & Art:Antique\""), std::string::npos) << problem;
  EXPECT_NE(problem.find("the closest: Antiques_&_Art:Antiques,"), std::string::npos) << problem;
}

TEST_F(CategoryNames, MissingFileSaysWhichFileAndWhy) {
  std::remove(path.c_str());
  std::string problem;
  EXPECT_EQ(Resolve("Antiques", problem), -1);
  EXPECT_NE(problem.find("\"" + path + "\" cannot be read"), std::string::npos) << problem;
  EXPECT_NE(problem.find("No such file"), std::string::npos) << problem;
}

ItemResult Item(const char* title, float price) { return {const_cast<char*>(title), price, 3, 11, 45, 20011220, 57}; }

// The line end of text files on the system the tests run on.
#ifdef _WIN32
const std::string EOL = "\r\n";
#else
const std::string EOL = "\n";
#endif

// Every line of every format ends as the system's text files do (csv with CRLF everywhere), and
// no bare LF is left inside a line of a Windows file.
TEST(LotqueryOutput, LinesEndAsTheSystemsTextFiles) {
  for (OutputFormat format : {FORMAT_TABLE, FORMAT_TSV, FORMAT_CSV, FORMAT_JSON}) {
    std::string end = format == FORMAT_CSV ? "\r\n" : EOL;
    EXPECT_EQ(ResultLineEnd(format), end) << format;
    std::string line = ResultLine(format, Item("Blue vase", 7.5f));
    EXPECT_EQ(line.substr(line.size() - end.size()), end) << format;
    EXPECT_EQ(line.find('\n'), line.size() - 1) << format;
    std::string header = ResultHeader(format);
    if (format != FORMAT_JSON) {
      EXPECT_EQ(header.substr(header.size() - end.size()), end) << format;
    }
  }
}

// On a console the table's rows end before its last column: the title is cut, the columns before
// it kept, and a title that fits is left whole. A file or a pipe (no room given) gets whole titles;
// a console too narrow for a few letters of the title lets the row wrap rather than cut it away.
TEST(LotqueryOutput, TableRowsFitTheConsole) {
  const char* title = "Antique Weller Vase L@@K, signed and dated, from a house clearance";
  for (int columns : {80, 100, 132}) {
    size_t room = TableTitleRoom(columns);
    std::string row = ResultLine(FORMAT_TABLE, Item(title, 7.5f), room);
    std::string body = row.substr(0, row.size() - EOL.size());
    EXPECT_EQ(body.size(), static_cast<size_t>(columns - 1)) << columns;
    EXPECT_EQ(body.substr(body.size() - room), std::string(title).substr(0, room)) << columns;
    EXPECT_EQ(ResultLine(FORMAT_TABLE, Item("Vase", 7.5f), room), ResultLine(FORMAT_TABLE, Item("Vase", 7.5f))) << columns;
  }
  EXPECT_EQ(TableTitleRoom(0), 0u);
  EXPECT_EQ(TableTitleRoom(60), 0u);
  std::string whole = ResultLine(FORMAT_TABLE, Item(title, 7.5f), 0);
  EXPECT_NE(whole.find(std::string(title) + EOL), std::string::npos);
  // A cut falls between characters: "é" is two bytes in UTF-8 and is kept whole or left out.
  size_t room = TableTitleRoom(80);
  std::string accented(room - 1, 'a');
  accented += "\xe9\xe9";  // Windows-1252 é é
  std::string row = ResultLine(FORMAT_TABLE, Item(accented.c_str(), 7.5f), room);
  std::string tail = "  " + std::string(room - 1, 'a') + EOL;
  EXPECT_EQ(row.substr(row.size() - tail.size()), tail);
}

TEST(LotqueryOutput, CsvFollowsRfc4180) {
  EXPECT_EQ(ResultHeader(FORMAT_CSV), "itemNumber,title,price,bids,minutesLeft,endDate,feedback\r\n");
  const struct {
    const char* title;
    std::string field;
  } cases[] = {
      {"Blue vase", "Blue vase"},
      {"Vase, blue", "\"Vase, blue\""},
      {"The \"best\" vase", "\"The \"\"best\"\" vase\""},
      {"two\nlines", "\"two\nlines\""},
      {"caf\xe9", "caf\xc3\xa9"},
      {"", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ResultLine(FORMAT_CSV, Item(c.title, 7.5f)), "11," + c.field + ",7.50,3,45,20011220,57\r\n");
  }
}

TEST(LotqueryOutput, JsonHasNoInfinityOrNan) {
  const float big = std::numeric_limits<float>::infinity();
  EXPECT_EQ(ResultLine(FORMAT_JSON, Item("Vase", big)),
            "{\"title\": \"Vase\", \"price\": null, \"bids\": 3, \"itemNumber\": 11, \"minutesLeft\": 45, "
            "\"endDate\": 20011220, \"feedback\": 57}" + EOL);
  EXPECT_NE(ResultLine(FORMAT_JSON, Item("Vase", std::nanf(""))).find("\"price\": null,"), std::string::npos);
  EXPECT_NE(ResultLine(FORMAT_JSON, Item("Vase", 1234.5f)).find("\"price\": 1234.5,"), std::string::npos);
}

TEST(LotqueryOutput, TableHeadsTheFeedbackColumnFeedback) {
  std::string header = ResultHeader(FORMAT_TABLE);
  EXPECT_NE(header.find(" Feedback  Title" + EOL), std::string::npos) << header;
  EXPECT_EQ(header.find("Seller"), std::string::npos);
  std::string row = ResultLine(FORMAT_TABLE, Item("Vase", 7.0f));
  EXPECT_EQ(row.find("      57  Vase" + EOL), header.find("Feedback  Title")) << row;  // the same column
}

// Control bytes in a title from the site (ESC starting a terminal sequence, 0x01, DEL, the C1
// controls of the code page's unassigned bytes) reach no terminal: each is U+FFFD in table, tsv
// and csv. JSON escapes them instead.
TEST(LotqueryOutput, ControlBytesFromTheSiteAreReplaced) {
  const std::string R = "\xef\xbf\xbd";  // U+FFFD
  const char* title = "A\x1b]0;owned\x07 B\x01\x7f\x9d\x81\x8d\x8f\x90 \x80";
  const std::string shown = "A" + R + "]0;owned" + R + " B" + R + R + R + R + R + R + R + " \xe2\x82\xac";
  EXPECT_EQ(ResultLine(FORMAT_TSV, Item(title, 7.5f)), "11\t" + shown + "\t7.50\t3\t45\t20011220\t57" + EOL);
  EXPECT_EQ(ResultLine(FORMAT_CSV, Item(title, 7.5f)), "11," + shown + ",7.50,3,45,20011220,57\r\n");
  std::string row = ResultLine(FORMAT_TABLE, Item(title, 7.5f));
  EXPECT_EQ(row.substr(row.size() - shown.size() - EOL.size()), shown + EOL);
  for (OutputFormat format : {FORMAT_TSV, FORMAT_CSV, FORMAT_TABLE, FORMAT_JSON}) {
    std::string line = ResultLine(format, Item(title, 7.5f));
    for (unsigned char c : line.substr(0, line.size() - std::strlen(ResultLineEnd(format)))) {
      EXPECT_FALSE((c < 0x20 && c != '\r' && c != '\t') || c == 0x7f) << "format " << format << ": byte " << int(c);
    }
    EXPECT_EQ(line.find("\xc2\x9d"), std::string::npos) << "format " << format << ": a C1 control";
  }
  // Tab and line breaks keep their treatment: blanks in tsv and the table, quoted in csv.
  EXPECT_EQ(ResultLine(FORMAT_TSV, Item("a\tb\nc", 7.5f)), "11\ta b c\t7.50\t3\t45\t20011220\t57" + EOL);
}

TEST(LotqueryOutput, ErrorsAreOneLine) {
  EXPECT_EQ(OneLine("COULD NOT CONNECT TO THE SERVER. SERVER MAYBE BUSY OR DOWN \r\n Try again later"),
            "COULD NOT CONNECT TO THE SERVER. SERVER MAYBE BUSY OR DOWN Try again later");
  EXPECT_EQ(OneLine("ERROR: AsyncSelect() -1"), "ERROR: AsyncSelect() -1");
  EXPECT_EQ(OneLine("ends with a break\n"), "ends with a break");
}

TEST(LotqueryText, JsonStringsAreUtf8AndEscaped) {
  EXPECT_EQ(JsonString("Found 3 total items\n"), "\"Found 3 total items\\n\"");
  EXPECT_EQ(JsonString("a \"b\" \\ c"), "\"a \\\"b\\\" \\\\ c\"");
  EXPECT_EQ(JsonString("caf\xe9 \x80 \x01 \x7f \x9d"), "\"caf\xc3\xa9 \xe2\x82\xac \\u0001 \\u007f \\u009d\"");
  EXPECT_EQ(Utf8FromWindows1252("\x93quoted\x94"), "\xe2\x80\x9cquoted\xe2\x80\x9d");
}

}  // namespace
