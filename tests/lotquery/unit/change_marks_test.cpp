// Marking a saved search's run against the run before: new, gone, price, bids, same.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "saved/change_marks.h"

namespace {

SeenItem Item(int32_t number, float price, int32_t bids) {
  SeenItem item;
  item.itemNumber = number;
  item.title = "Lot " + std::to_string(number);
  item.price = price;
  item.bids = bids;
  return item;
}

// "number:change" for each marked item, in order.
std::string Marks(const std::vector<MarkedItem>& marked) {
  std::string out;
  for (const MarkedItem& m : marked) out += (out.empty() ? "" : " ") + std::to_string(m.item.itemNumber) + ":" + m.change;
  return out;
}

TEST(ChangeMarks, EachKindOfChange) {
  struct Case {
    const char* what;
    std::vector<SeenItem> baseline, current;
    const char* marks;
  };
  const Case cases[] = {
      {"first run", {}, {Item(1, 5, 0), Item(2, 6, 1)}, "1:new 2:new"},
      {"nothing changed", {Item(1, 5, 0)}, {Item(1, 5, 0)}, "1:same"},
      {"added, ended, re-priced",
       {Item(1, 5, 0), Item(2, 6, 1), Item(3, 7, 2)},
       {Item(1, 5, 0), Item(3, 7.5f, 2), Item(4, 9, 0)},
       "1:same 3:price 4:new 2:gone"},
      {"bids only", {Item(1, 5, 0)}, {Item(1, 5, 3)}, "1:bids"},
      {"price and bids: price", {Item(1, 5, 0)}, {Item(1, 6, 3)}, "1:price"},
      {"a cent", {Item(1, 100.00f, 0)}, {Item(1, 100.01f, 0)}, "1:price"},
      {"everything ended", {Item(1, 5, 0), Item(2, 6, 0)}, {}, "1:gone 2:gone"},
      {"found twice counts once", {Item(1, 5, 0)}, {Item(1, 5, 0), Item(1, 5, 0), Item(2, 1, 0)}, "1:same 2:new"},
  };
  for (const Case& c : cases) EXPECT_EQ(Marks(MarkChanges(c.baseline, c.current)), c.marks) << c.what;
}

TEST(ChangeMarks, GoneItemCarriesTheValuesLastSeen) {
  SeenItem last = Item(8, 12.5f, 4);
  last.title = "Green jug";
  last.minutesLeft = 30;
  last.endDate = 20011220;
  last.feedback = 9;
  std::vector<MarkedItem> marked = MarkChanges({last}, {});
  ASSERT_EQ(marked.size(), 1u);
  EXPECT_EQ(marked[0].change, "gone");
  EXPECT_EQ(marked[0].item.title, "Green jug");
  EXPECT_EQ(marked[0].item.price, 12.5f);
  EXPECT_EQ(marked[0].item.bids, 4);
  EXPECT_EQ(marked[0].item.minutesLeft, 30);
  EXPECT_EQ(marked[0].item.endDate, 20011220);
  EXPECT_EQ(marked[0].item.feedback, 9);
}

TEST(ChangeMarks, ResultRoundTrip) {
  char title[] = "Blue \x93vase\x94";
  ItemResult r{title, 1234.5f, 12, 11, 3180, 20011220, 57};
  SeenItem seen = SeenFromResult(r);
  ItemResult back = ResultFromSeen(seen);
  EXPECT_STREQ(back.title, title);
  EXPECT_EQ(back.price, r.price);
  EXPECT_EQ(back.bids, r.bids);
  EXPECT_EQ(back.itemNumber, r.itemNumber);
  EXPECT_EQ(back.minutesLeft, r.minutesLeft);
  EXPECT_EQ(back.endDate, r.endDate);
  EXPECT_EQ(back.feedback, r.feedback);
}

}  // namespace
