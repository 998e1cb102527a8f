// lotquery's command line: modes, usage errors, and the fields set as the window program sets them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "reporter.h"
#include "search/flavour.h"
#include "search/run_state.h"
#include "search/settings.h"
#include "search_options.h"
#include "text_out.h"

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
      {{"--min-feedback", "-3"}, [](const SearchSettings& s) { EXPECT_EQ(s.minFeedback, 0); EXPECT_FALSE(s.minFeedbackOn); }},
      {{"--max-minutes", "60"}, [](const SearchSettings& s) { EXPECT_EQ(s.maxMinutes, 60); EXPECT_TRUE(s.maxMinutesOn); }},
      {{"--from", "12/20/2001"}, [](const SearchSettings& s) { EXPECT_EQ(s.dateFrom, 20011220); EXPECT_TRUE(s.dateFromOn); }},
      {{"--to", "5/20/99"}, [](const SearchSettings& s) { EXPECT_EQ(s.dateTo, 990520); EXPECT_TRUE(s.dateToOn); }},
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
    UseFlavour(FLAVOUR_LOTPAGE);
    SetDefaultSettings();
    InitRunState();
    ApplySearchFields(o);
    c.check(searchSettings);
    FreeRunState();
  }
}

TEST(LotqueryText, JsonStringsAreUtf8AndEscaped) {
  EXPECT_EQ(JsonString("Found 3 total items\n"), "\"Found 3 total items\\n\"");
  EXPECT_EQ(JsonString("a \"b\" \\ c"), "\"a \\\"b\\\" \\\\ c\"");
  EXPECT_EQ(JsonString("caf\xe9 \x80 \x01"), "\"caf\xc3\xa9 \xe2\x82\xac \\u0001\"");
  EXPECT_EQ(Utf8FromWindows1252("\x93quoted\x94"), "\xe2\x80\x9cquoted\xe2\x80\x9d");
}

}  // namespace
