// The item pages of a running search, handed to a health report as the engine receives each one.
#include "health/item_page_watch.h"

#include <string>

#include "engine.h"

namespace {

void AddItemPage(int32_t itemNumber, const char* page, void* report) {
  static_cast<HealthReport*>(report)->AddPage("item " + std::to_string(itemNumber), page);
}

}  // namespace

void WatchItemPages(HealthReport* report) { SetItemPageHook(report ? AddItemPage : nullptr, report); }
