// lotscope_expected: what lotscope's result list must show for a search of the 2001 catalog,
// computed from the catalog's rows on their own (open auctions, title words, end order), with
// the list's cell texts; and the keyword and category the GUI tests search for.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "catalog_rows.h"
#include "dialog_rules.h"
#include "result_text.h"

namespace {

const int64_t NOW_2001 = 1008806401;  // 2001-12-20 00:00:01, the site's frozen clock

const char USAGE[] =
    "usage: lotscope_expected pick-keyword DB\n"
    "       lotscope_expected pick-category DB CATEGORY_FILE   (prints: LIST_INDEX NUMBER)\n"
    "       lotscope_expected keyword DB WORD [FILTER VALUE]...\n"
    "       lotscope_expected listing DB NUMBER [FILTER VALUE]...\n"
    "  filters: --max-price WHOLE --min-feedback N --max-minutes N --from YYYYMMDD --to YYYYMMDD\n";

std::set<std::string> Words(const std::string& title) {
  std::set<std::string> words;
  std::string word;
  for (char ch : title + " ") {
    unsigned char c = static_cast<unsigned char>(ch);
    if (std::isalnum(c) || c >= 0x80) {
      word += static_cast<char>(std::tolower(c));
    } else if (!word.empty()) {
      words.insert(word);
      word.clear();
    }
  }
  return words;
}

bool Open(const CatalogRow& r) { return r.started <= NOW_2001 && NOW_2001 < r.ends; }
bool EndOrder(const CatalogRow& a, const CatalogRow& b) { return a.ends != b.ends ? a.ends < b.ends : a.id < b.id; }

struct Filters {
  long long maxPriceCents = -1;
  int minFeedback = 0, maxMinutes = 0, from = 0, to = 0;
};

bool Passes(const CatalogRow& r, const Filters& f) {
  int32_t date = ExpectedDateNumber(r.ends);
  if (f.from > 0 && date < f.from) return false;
  if (f.to > 0 && date > f.to) return false;
  if (f.maxMinutes > 0 && ExpectedMinutesLeft(NOW_2001, r.ends) > f.maxMinutes) return false;
  if (f.minFeedback > 0 && std::max(0, r.rating) < f.minFeedback) return false;
  if (f.maxPriceCents >= 0 && r.priceCents > f.maxPriceCents) return false;
  return true;
}

// One row as the list shows it: the seven cells, tab-separated.
void PrintRow(const CatalogRow& r) {
  char price[32], left[64], date[64];
  FormatPriceCell(price, sizeof price, static_cast<float>(static_cast<double>(r.priceCents) / 100.0));
  FormatTimeLeft(left, sizeof left, ExpectedMinutesLeft(NOW_2001, r.ends));
  FormatEndDate(date, sizeof date, ExpectedDateNumber(r.ends));
  std::printf("%s\t%s\t%d\t%s\t%s\t%d\t%lld\n", r.title.c_str(), price, r.bids, left, date, std::max(0, r.rating),
              static_cast<long long>(r.id));
}

bool ReadFilters(int argc, char** argv, int from, Filters& f) {
  for (int i = from; i + 1 < argc; i += 2) {
    std::string name = argv[i];
    long long v = std::atoll(argv[i + 1]);
    if (name == "--max-price") f.maxPriceCents = v * 100;
    else if (name == "--min-feedback") f.minFeedback = static_cast<int>(v);
    else if (name == "--max-minutes") f.maxMinutes = static_cast<int>(v);
    else if (name == "--from") f.from = static_cast<int>(v);
    else if (name == "--to") f.to = static_cast<int>(v);
    else return false;
  }
  return (argc - from) % 2 == 0;
}

int PickKeyword(const std::vector<CatalogRow>& rows) {
  std::map<std::string, int> counts;
  for (const CatalogRow& r : rows) {
    if (!Open(r)) continue;
    for (const std::string& w : Words(r.title)) {
      if (w.size() >= 6) ++counts[w];
    }
  }
  std::string keyword;
  int best = 0;
  for (const auto& entry : counts) {
    if (entry.second >= 20 && entry.second <= 150 && entry.second > best) keyword = entry.first, best = entry.second;
  }
  if (keyword.empty()) return 1;
  std::printf("%s\n", keyword.c_str());
  return 0;
}

// The first category of the file with more open items than one listing page holds.
int PickCategory(const std::string& db, const std::vector<CatalogRow>& rows, const char* categoryFile) {
  std::map<int64_t, bool> open;
  for (const CatalogRow& r : rows) open[r.id] = Open(r);
  std::ifstream file(categoryFile);
  std::string name;
  long long number;
  for (int index = 1; file >> name >> number; ++index) {
    size_t count = 0;
    for (int64_t id : ItemsOfCategory(db, number)) count += open[id] ? 1 : 0;
    if (count > 60 && count < 200) {
      std::printf("%d %lld\n", index, number);
      return 0;
    }
  }
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fputs(USAGE, stderr);
    return 2;
  }
  std::string mode = argv[1], db = argv[2];
  std::vector<CatalogRow> rows = ReadCatalogRows(db);
  if (rows.empty()) {
    std::fprintf(stderr, "lotscope_expected: no items in %s\n", db.c_str());
    return 1;
  }
  if (mode == "pick-keyword") return PickKeyword(rows);
  if (mode == "pick-category" && argc == 4) return PickCategory(db, rows, argv[3]);
  Filters filters;
  if ((mode != "keyword" && mode != "listing") || argc < 4 || !ReadFilters(argc, argv, 4, filters)) {
    std::fputs(USAGE, stderr);
    return 2;
  }
  std::vector<CatalogRow> shown;
  if (mode == "keyword") {
    std::string word = argv[3];
    for (char& c : word) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const CatalogRow& r : rows) {
      if (Open(r) && Words(r.title).count(word) && Passes(r, filters)) shown.push_back(r);
    }
  } else {
    std::map<int64_t, const CatalogRow*> byId;
    for (const CatalogRow& r : rows) byId[r.id] = &r;
    for (int64_t id : ItemsOfCategory(db, std::atoll(argv[3]))) {
      const CatalogRow& r = *byId[id];
      if (Open(r) && Passes(r, filters)) shown.push_back(r);
    }
  }
  std::sort(shown.begin(), shown.end(), EndOrder);
  for (const CatalogRow& r : shown) PrintRow(r);
  return 0;
}
