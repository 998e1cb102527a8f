// Marking a run's items against the run before it.
#include "saved/change_marks.h"

#include <map>
#include <set>

SeenItem SeenFromResult(const ItemResult& r) {
  SeenItem item;
  item.itemNumber = r.itemNumber;
  item.title = r.title ? r.title : "";
  item.price = r.price;
  item.bids = r.bids;
  item.minutesLeft = r.minutesLeft;
  item.endDate = r.endDate;
  item.feedback = r.feedback;
  return item;
}

ItemResult ResultFromSeen(const SeenItem& item) {
  ItemResult r{};
  r.title = const_cast<char*>(item.title.c_str());  // read only by the writers
  r.price = item.price;
  r.bids = item.bids;
  r.itemNumber = item.itemNumber;
  r.minutesLeft = item.minutesLeft;
  r.endDate = item.endDate;
  r.feedback = item.feedback;
  return r;
}

std::vector<MarkedItem> MarkChanges(const std::vector<SeenItem>& baseline, const std::vector<SeenItem>& current) {
  std::map<int32_t, const SeenItem*> before;
  for (const SeenItem& item : baseline) before.emplace(item.itemNumber, &item);
  std::vector<MarkedItem> marked;
  std::set<int32_t> found;
  for (const SeenItem& item : current) {
    if (!found.insert(item.itemNumber).second) continue;
    auto last = before.find(item.itemNumber);
    const char* change = "same";
    if (last == before.end()) change = "new";
    else if (last->second->price != item.price) change = "price";
    else if (last->second->bids != item.bids) change = "bids";
    marked.push_back({item, change});
  }
  std::set<int32_t> gone;
  for (const SeenItem& item : baseline) {
    if (found.count(item.itemNumber) == 0 && gone.insert(item.itemNumber).second) marked.push_back({item, "gone"});
  }
  return marked;
}
