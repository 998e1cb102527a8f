// The one start-up and teardown of the engine, and the rules that turn a control's value into a setting.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "fault_seam.h"
#include "recording_frontend.h"
#include "search/engine_setup.h"
#include "search/search_start.h"
#include "search/run_state.h"
#include "search/setting_rules.h"
#include "search/settings.h"

namespace {

struct EngineStarted : ::testing::Test {
  void SetUp() override { ASSERT_EQ(StartEngine(PROGRAM_LOTPAGE), 1); }
  void TearDown() override { StopEngine(); }
};

TEST(EngineSetup, StartsWithTheProgramsDefaultsAndStopsClean) {
  struct Case {
    ProgramKind program;
    int32_t hits;
  };
  for (const Case& c : {Case{PROGRAM_LOTSCOPE, 100}, Case{PROGRAM_LOTPAGE, 200}}) {
    ASSERT_EQ(StartEngine(c.program), 1);
    EXPECT_EQ(searchSettings.maxHits, c.hits);
    EXPECT_EQ(searchRun.capacity, c.hits);
    EXPECT_NE(searchRun.replyBuffer, nullptr);
    EXPECT_EQ(searchSettings.maxPrice, 1e13);
    EXPECT_FALSE(searchSettings.maxPriceOn);
    EXPECT_EQ(searchSettings.titleOnly, 'y');
    EXPECT_EQ(searchRun.listingPage, 1);
    StopEngine();
    EXPECT_EQ(searchRun.replyBuffer, nullptr);
    EXPECT_EQ(searchRun.results, nullptr);
    EXPECT_EQ(searchRun.itemNumbers, nullptr);
    EXPECT_FALSE(searchRun.connected);
  }
}

// A block that could not be had at start is asked for again when a search begins; while it cannot
// be had, the search does not begin (a search without a reply buffer could never end).
TEST(EngineSetup, MissingBlocksAreMadeAgainBeforeASearchOrItDoesNotBegin) {
  long before = LiveGlobalBlocks();
  ResetFaultSeam();
  FailNthCall(FAULT_GLOBAL_ALLOC, 1);  // the reply buffer
  EXPECT_EQ(StartEngine(PROGRAM_LOTPAGE), 0);
  EXPECT_FALSE(RunStateReady());
  ClearRecordedCalls();
  FailNthCall(FAULT_GLOBAL_ALLOC, 1);
  EXPECT_EQ(LaunchSearch(nullptr, KEYWORD_MODE), 0);
  EXPECT_EQ(RecordedErrors(), std::vector<std::string>{"NOT ENOUGH MEMORY FOR THE SEARCH"});
  EXPECT_EQ(RestoreRunState(), 1);
  EXPECT_NE(searchRun.replyBuffer, nullptr);
  EXPECT_EQ(searchRun.capacity, 200);
  StopEngine();
  ResetFaultSeam();
  EXPECT_EQ(LiveGlobalBlocks(), before);
}

// Each rule stores the value whatever it is; its switch is on exactly above zero.
TEST_F(EngineStarted, EachFilterIsOnExactlyAboveZero) {
  struct Case {
    std::string name;
    std::function<void(int32_t)> apply;
    int32_t SearchSettings::*value;
    bool SearchSettings::*on;
  };
  const Case cases[] = {
      {"min feedback", ApplyMinFeedback, &SearchSettings::minFeedback, &SearchSettings::minFeedbackOn},
      {"max minutes", ApplyMaxMinutes, &SearchSettings::maxMinutes, &SearchSettings::maxMinutesOn},
      {"date from", ApplyDateFrom, &SearchSettings::dateFrom, &SearchSettings::dateFromOn},
      {"date to", ApplyDateTo, &SearchSettings::dateTo, &SearchSettings::dateToOn},
  };
  for (const Case& c : cases) {
    for (int32_t v : {1, 20011220, 0, -5, 2147483647}) {
      c.apply(v);
      EXPECT_EQ(searchSettings.*(c.value), v) << c.name << " " << v;
      EXPECT_EQ(searchSettings.*(c.on), v > 0) << c.name << " " << v;
    }
  }
}

TEST_F(EngineStarted, PriceCeilingOnAboveZeroAndAnEmptiedFieldSendsZero) {
  ApplyMaxPrice(50.0);
  EXPECT_TRUE(searchSettings.maxPriceOn);
  EXPECT_EQ(searchSettings.maxPrice, 50.0);
  ApplyMaxPrice(0.0);
  EXPECT_FALSE(searchSettings.maxPriceOn);
  EXPECT_EQ(searchSettings.maxPrice, 0.0);
  ApplyMaxPrice(0.005);
  EXPECT_TRUE(searchSettings.maxPriceOn);
  ApplyMaxPrice(-1.0);
  EXPECT_FALSE(searchSettings.maxPriceOn);
  ApplyMaxPrice(std::nan(""));
  EXPECT_FALSE(searchSettings.maxPriceOn);
}

TEST_F(EngineStarted, HitCountGoesThroughResizeRun) {
  ApplyMaxHits(37);
  EXPECT_EQ(searchSettings.maxHits, 37);
  EXPECT_EQ(searchRun.capacity, 37);
  // 0 or less is stored and keeps the arrays.
  int32_t* numbers = searchRun.itemNumbers;
  ApplyMaxHits(0);
  EXPECT_EQ(searchSettings.maxHits, 0);
  EXPECT_EQ(searchRun.capacity, 37);
  EXPECT_EQ(searchRun.itemNumbers, numbers);
}

TEST_F(EngineStarted, TitleOnlySwitch) {
  ApplyTitleOnly(false);
  EXPECT_EQ(searchSettings.titleOnly, 'n');
  ApplyTitleOnly(true);
  EXPECT_EQ(searchSettings.titleOnly, 'y');
}

}  // namespace
