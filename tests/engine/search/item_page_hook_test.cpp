// The item page hook: each item page, as the item loop received it, goes to whoever set the hook,
// before the page is walked; pages that are no item's go too; without a hook nothing is handed.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "recording_frontend.h"
#include "search/engine_setup.h"
#include "search/hosts.h"
#include "search/item_loop.h"
#include "search/item_page_hook.h"
#include "search/run_state.h"

namespace {

struct HandedPage {
  int32_t itemNumber;
  std::string page;
  int32_t resultCount;  // results appended when the page was handed
};

void Keep(int32_t itemNumber, const char* page, void* context) {
  static_cast<std::vector<HandedPage>*>(context)->push_back({itemNumber, page, searchRun.resultCount});
}

struct ItemPages : ::testing::Test {
  void SetUp() override {
    ASSERT_EQ(StartEngine(PROGRAM_LOTPAGE), 1);
    ClearRecordedCalls();
  }
  void TearDown() override {
    SetItemPageHook(nullptr, nullptr);
    StopEngine();
  }
  // The reply of the item at nextItem, received as the loop would find it: the buffer holds
  // leftovers of an earlier, longer reply behind it. The last item's page ends the search.
  void Receive(const std::string& page) {
    std::memset(searchRun.replyBuffer, 'z', 20000);
    std::memcpy(searchRun.replyBuffer, page.data(), page.size());
    searchRun.replySize = static_cast<int32_t>(page.size());
    ProcessItemPage(nullptr);
  }
  void Collect(std::vector<int32_t> numbers) {
    for (int32_t n : numbers) searchRun.itemNumbers[searchRun.itemCount++] = n;
  }
};

const std::string PAGE = "<b>Blue vase</b> <b>$12.50</b> # of bids <b>3</b>";

TEST_F(ItemPages, EachPageGoesToTheHookAsReceivedBeforeItIsWalked) {
  std::vector<HandedPage> handed;
  SetItemPageHook(Keep, &handed);
  Collect({81});
  Receive(PAGE);
  ASSERT_EQ(handed.size(), 1u);
  EXPECT_EQ(handed[0].itemNumber, 81);
  EXPECT_EQ(handed[0].page, PAGE);  // ends where the reply ends, not at the leftovers
  EXPECT_EQ(handed[0].resultCount, 0);
  EXPECT_EQ(searchRun.resultCount, 1);
  EXPECT_TRUE(searchRun.searchEnded);
  EXPECT_EQ(RecordedStatuses().back(), "End of search");
}

TEST_F(ItemPages, PagesWithoutATitleAreHandedToo) {
  std::vector<HandedPage> handed;
  SetItemPageHook(Keep, &handed);
  Collect({91});
  Receive("<html>Service unavailable</html>");
  ASSERT_EQ(handed.size(), 1u);
  EXPECT_EQ(handed[0].itemNumber, 91);
  EXPECT_EQ(handed[0].page, "<html>Service unavailable</html>");
  EXPECT_EQ(searchRun.pagesWithoutTitle, 1);
  EXPECT_EQ(searchRun.resultCount, 0);
}

TEST_F(ItemPages, WithoutAHookNothingIsHanded) {
  std::vector<HandedPage> handed;
  SetItemPageHook(Keep, &handed);
  SetItemPageHook(nullptr, &handed);
  Collect({81});
  Receive(PAGE);
  EXPECT_TRUE(handed.empty());
  EXPECT_EQ(searchRun.resultCount, 1);
}

// A new search has not ended and has no host yet, whatever the search before it reached.
TEST_F(ItemPages, ANewSearchStartsUnendedWithoutAHost) {
  Collect({81});
  Receive(PAGE);
  EXPECT_TRUE(searchRun.searchEnded);
  searchRun.stepHost = &ItemHost;
  ResetRun();
  EXPECT_FALSE(searchRun.searchEnded);
  EXPECT_EQ(searchRun.stepHost, nullptr);
}

}  // namespace
