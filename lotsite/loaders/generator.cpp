// The synthetic catalog: titles from category word lists, opening bids and bid counts with a
// long tail, sellers with feedback, start and end times spread around the site's clock.
#include "loaders/generator.h"

#include <string>
#include <vector>

#include "loaders/generator_words.h"

namespace {

// splitmix64: small, fast and the same on every platform.
class Random {
 public:
  explicit Random(uint64_t seed) : state_(seed) {}
  uint64_t Next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
  }
  int64_t Below(int64_t bound) { return bound <= 0 ? 0 : static_cast<int64_t>(Next() % static_cast<uint64_t>(bound)); }
  int64_t Between(int64_t low, int64_t high) { return low + Below(high - low + 1); }
  template <typename T>
  const T& Pick(const std::vector<T>& list) { return list[static_cast<size_t>(Below(static_cast<int64_t>(list.size())))]; }

 private:
  uint64_t state_;
};

struct Seller {
  std::string id;
  int32_t rating;
  size_t place;
};

std::vector<Seller> MakeSellers(Random& random, int count) {
  std::vector<Seller> sellers;
  for (int i = 0; i < count; ++i) {
    Seller s;
    s.id = std::string(random.Pick(SELLER_WORDS)) + random.Pick(SELLER_WORDS);
    if (random.Below(2) == 0) s.id += std::to_string(random.Between(1, 999));
    int64_t kind = random.Below(20);
    s.rating = kind == 0 ? static_cast<int32_t>(-random.Between(1, 3))
             : kind < 3  ? static_cast<int32_t>(random.Between(0, 9))
                         : static_cast<int32_t>(random.Between(10, 250) * random.Between(1, 12));
    s.place = static_cast<size_t>(random.Below(static_cast<int64_t>(PLACES.size())));
    sellers.push_back(s);
  }
  return sellers;
}

std::string Join(const std::vector<std::string>& words) {
  std::string text;
  for (const std::string& w : words) {
    if (w.empty()) continue;
    if (!text.empty()) text += ' ';
    text += w;
  }
  return text;
}

int64_t RoundedOpeningBid(Random& random, const GeneratedCategory& category) {
  int64_t cents = random.Between(category.centsLow, category.centsHigh);
  cents = cents / 100 * 100 + (random.Below(3) == 0 ? 0 : 99);  // $25.00 or $24.99
  return cents < 99 ? 99 : cents;
}

const char* CountryOf(size_t place) {
  static const char* const ABROAD[] = {"Canada", "United Kingdom", "Australia"};
  return place + 3 >= PLACES.size() ? ABROAD[place + 3 - PLACES.size()] : "USA";
}

}  // namespace

void GenerateItems(int64_t count, uint64_t seed, SiteTime clock, const std::function<bool(const CatalogItem&)>& take) {
  Random random(seed);
  std::vector<Seller> sellers = MakeSellers(random, 40 + static_cast<int>(count / 25 > 2000 ? 2000 : count / 25));
  const auto& categories = GeneratedCategories();
  int64_t id = 1200000000 + random.Below(100000);
  const int64_t durations[] = {3, 5, 7, 7, 7, 10};
  for (int64_t n = 0; n < count && id < 0x7FFFFFFF; ++n) {
    const GeneratedCategory& category = random.Pick(categories);
    const Seller& seller = random.Pick(sellers);
    CatalogItem item;
    id += random.Between(1, 37);
    item.id = id;
    std::string maker = random.Pick(category.makers), noun = random.Pick(category.nouns);
    item.title = Join({random.Pick(TITLE_OPENERS), maker, noun, random.Pick(TITLE_CLOSERS)});
    for (const char* name : category.path) item.categoryPath.push_back(name);
    item.firstBidCents = RoundedOpeningBid(random, category);
    int64_t interest = random.Below(10);
    item.bids = interest < 4 ? 0 : static_cast<int32_t>(random.Between(1, interest < 8 ? 6 : 40));
    item.priceCents = item.firstBidCents;
    for (int b = 0; b < item.bids; ++b) item.priceCents += item.priceCents / 20 + random.Between(25, 200);
    if (random.Below(6) == 0) item.buyPriceCents = item.firstBidCents * 3 + 99;
    int64_t duration = durations[random.Below(6)] * 86400;
    // Most auctions run now; about one in six has ended within the last week.
    item.started = random.Below(6) == 0 ? clock - duration - random.Below(7 * 86400) : clock - random.Below(duration);
    item.ends = item.started + duration;
    item.seller = seller.id;
    item.rating = seller.rating;
    item.location = PLACES[seller.place];
    item.country = CountryOf(seller.place);
    std::vector<std::string> sentences = {maker + " " + noun + "."};
    int64_t lines = random.Between(3, 7);
    for (int64_t s = 0; s < lines; ++s) sentences.push_back(random.Pick(DESCRIPTION_SENTENCES));
    item.description = Join(sentences);
    if (!take(item)) return;
  }
}
