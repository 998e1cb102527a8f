// What a saved search's run found against its previous run: new, gone, price, bids or same.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine.h"

// An item as one run saw it; the title in the page's own bytes (Windows-1252).
struct SeenItem {
  int32_t itemNumber = 0;
  std::string title;
  float price = 0;
  int32_t bids = 0;
  int32_t minutesLeft = 0;
  int32_t endDate = 0;
  int32_t feedback = 0;
};

SeenItem SeenFromResult(const ItemResult& result);
// The item as a result for the output formats; its title refers to the item's text.
ItemResult ResultFromSeen(const SeenItem& item);

struct MarkedItem {
  SeenItem item;
  std::string change;  // "new", "gone", "price", "bids" or "same"
};

// The items of this run in the order found ("new", "price" when the price changed, with or
// without the bids, "bids", "same"), then the baseline's items that were not found ("gone", with
// the values last seen) in the baseline's order. An item found twice counts once.
std::vector<MarkedItem> MarkChanges(const std::vector<SeenItem>& baseline, const std::vector<SeenItem>& current);
