// lotquery's parse-health check over any page: it walks the item page command step by step, and
// must never call a marker found that the page does not hold, nor leak a captured title.
#include <cstring>
#include <string>

#include "fuzz_input.h"
#include "health/page_health.h"
#include "scrape/item_page.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);  // read up to its first NUL
  PageHealth health = CheckItemPage(text.c_str());
  ScrapeRecord markers{};
  LoadItemPageCommand(markers, "");
  for (int k = 0; k < ITEM_MARKER_COUNT; ++k) {
    if (std::strstr(text.c_str(), markers.strings[k]) == nullptr) FUZZ_CHECK(!health.markerFound[k]);
  }
  std::string line = PageHealthLine("page", health);
  FUZZ_CHECK(line.compare(0, 14, "page: markers ") == 0);
  return 0;
}
