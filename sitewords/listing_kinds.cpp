// The listing kinds' words, titles and page addresses, read by the site, the engine and lotquery.
#include "listing_kinds.h"

namespace {

const char* const PATH_WORDS[LISTING_KIND_COUNT] = {"endtoday", "newtoday", "list", "going", "completed"};
const char* const TITLES[LISTING_KIND_COUNT] = {"Ending Today", "New Today", "All Items", "Going, Going, Gone",
                                                "Completed"};
static_assert(static_cast<int>(ListingKind::COMPLETED) + 1 == LISTING_KIND_COUNT, "one word for each kind");

}  // namespace

const char LISTING_PATH_PREFIX[] = "/aw/listings/";

const char* ListingKindWord(int kind) { return kind >= 0 && kind < LISTING_KIND_COUNT ? PATH_WORDS[kind] : nullptr; }

const char* ListingKindTitle(ListingKind kind) { return TITLES[static_cast<int>(kind)]; }

bool ParseListingKind(const std::string& word, ListingKind& kind) {
  for (int i = 0; i < LISTING_KIND_COUNT; ++i) {
    if (word == PATH_WORDS[i]) {
      kind = static_cast<ListingKind>(i);
      return true;
    }
  }
  return false;
}

std::string ListingPath(ListingKind kind, int64_t category, int64_t page) {
  return LISTING_PATH_PREFIX + std::string(ListingKindWord(kind)) + "/category" + std::to_string(category) + "/page" +
         std::to_string(page) + ".html";
}
