// catalog_expect: what a window program should show for a search of a catalog, computed from
// the catalog's rows on their own (word matching, open auctions, end order, time left), for
// the GUI tests. Prints one line per item: the seven cells of the result list, tab-separated;
// with "page HOST" instead the results page "temp.htm" that lotpage writes for them.
//   catalog_expect DB NOW keyword WORD [page HOST]       items whose title holds WORD
//   catalog_expect DB NOW listing CATEGORY [page HOST]   open items of the category (and below)
//   catalog_expect DB NOW pick-category FILE   "INDEX NUMBER" of the first entry of a category
//                                              file whose category has 20 to 80 open items
//   catalog_expect DB NOW pick MIN             the first title word (of six letters or more)
//                                              matching between MIN and 2 * MIN open items
// A keyword or listing followed by "lotscope" prints lotscope's cells instead (title, "%10.2f"
// price, bids, time left, end date, seller, item) and takes the item filters after it:
//   --max-price WHOLE --min-feedback N --max-minutes N --from YYYYMMDD --to YYYYMMDD
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "catalog_rows.h"
#include "dialog_rules.h"
#include "result_text.h"

namespace {

bool EndOrder(const CatalogRow& a, const CatalogRow& b) { return a.ends != b.ends ? a.ends < b.ends : a.id < b.id; }

void PrintCells(const CatalogRow& r, int64_t now) {
  float price = static_cast<float>(static_cast<double>(r.priceCents) / 100.0);
  char priceText[64], left[64], end[64];
  FormatPrice(priceText, sizeof priceText, price);
  FormatTimeLeft(left, sizeof left, ExpectedMinutesLeft(now, r.ends));
  FormatEndDate(end, sizeof end, ExpectedDateNumber(r.ends));
  std::printf("%s\t%s\t%u\t%u\t%s\t%s\t%u\n", r.title.c_str(), priceText, static_cast<unsigned>(std::max(0, r.rating)),
              static_cast<unsigned>(r.bids), left, end, static_cast<unsigned>(r.id));
}

// lotscope's item filter, as the user sets it; a value of 0 leaves its test off.
struct Filters {
  long long maxPriceCents = -1;
  int minFeedback = 0, maxMinutes = 0, from = 0, to = 0;
};

bool ReadFilters(int argc, char** argv, int from, Filters& f) {
  if ((argc - from) % 2 != 0) return false;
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
  return true;
}

bool Passes(const CatalogRow& r, const Filters& f, int64_t now) {
  int32_t date = ExpectedDateNumber(r.ends);
  if (f.from > 0 && date < f.from) return false;
  if (f.to > 0 && date > f.to) return false;
  if (f.maxMinutes > 0 && ExpectedMinutesLeft(now, r.ends) > f.maxMinutes) return false;
  if (f.minFeedback > 0 && std::max(0, r.rating) < f.minFeedback) return false;
  if (f.maxPriceCents >= 0 && r.priceCents > f.maxPriceCents) return false;
  return true;
}

void PrintLotscopeCells(const CatalogRow& r, int64_t now) {
  char price[32], left[64], date[64];
  FormatPriceCell(price, sizeof price, static_cast<float>(static_cast<double>(r.priceCents) / 100.0));
  FormatTimeLeft(left, sizeof left, ExpectedMinutesLeft(now, r.ends));
  FormatEndDate(date, sizeof date, ExpectedDateNumber(r.ends));
  std::printf("%s\t%s\t%d\t%s\t%s\t%d\t%lld\n", r.title.c_str(), price, r.bids, left, date, std::max(0, r.rating),
              static_cast<long long>(r.id));
}

// The page's text for these rows, CR LF line breaks, as the Browser command writes it.
void PrintPage(const std::vector<CatalogRow>& rows, const std::string& host) {
  std::printf("<HTML>\r\n<HEAD>\r\n<TITLE> Search Results </TITLE>\r\n<BODY><BR><BR>\r\n");
  std::printf("<TABLE WIDTH=\"100%%\" CELLSPACING=\"5\" BORDER=\"2\" >");
  for (const CatalogRow& r : rows) {
    std::string title;
    for (char c : r.title) title += c == '<' ? "&lt;" : c == '>' ? "&gt;" : std::string(1, c);
    float price = static_cast<float>(static_cast<double>(r.priceCents) / 100.0);
    std::printf("<TR>\r\n<TD>\r\n <A HREF=\"http://%s/aw-cgi/eBayISAPI.dll?ViewItem&item=%lld\">%s</A>\r\n</TD>\r\n",
                host.c_str(), static_cast<long long>(r.id), title.c_str());
    std::printf("<TD>$%f</TD><TD> Bids:%d</TD><TD> Seller:%d</TD></TR>\r\n", static_cast<double>(price), r.bids,
                std::max(0, r.rating));
  }
  std::printf("</TABLE>\r\n</BODY>\r\n</HTML>");
}

}  // namespace

int main(int argc, char** argv) {
  bool lotscope = argc >= 6 && std::string(argv[5]) == "lotscope";
  Filters filters;
  if (lotscope && !ReadFilters(argc, argv, 6, filters)) {
    std::fprintf(stderr, "catalog_expect: lotscope takes --max-price, --min-feedback, --max-minutes, --from, --to\n");
    return 2;
  }
  if (!lotscope && argc != 5 && !(argc == 7 && std::string(argv[5]) == "page")) {
    std::fprintf(stderr, "usage: catalog_expect DB NOW keyword WORD | listing CATEGORY | pick MIN\n");
    return 2;
  }
  std::string db = argv[1], mode = argv[3], arg = argv[4];
  int64_t now = std::atoll(argv[2]);
  std::vector<CatalogRow> rows = ReadCatalogRows(db);
  if (rows.empty()) {
    std::fprintf(stderr, "catalog_expect: no items in %s\n", db.c_str());
    return 1;
  }
  auto open = [now](const CatalogRow& r) { return r.started <= now && now < r.ends; };
  std::vector<CatalogRow> expected;
  if (mode == "keyword") {
    for (const CatalogRow& r : rows) {
      if (open(r) && TitleWords(r.title).count(arg)) expected.push_back(r);
    }
  } else if (mode == "listing") {
    std::map<int64_t, const CatalogRow*> byId;
    for (const CatalogRow& r : rows) byId[r.id] = &r;
    for (int64_t id : ItemsOfCategory(db, std::atoll(arg.c_str()))) {
      if (byId.count(id) && open(*byId[id])) expected.push_back(*byId[id]);
    }
  } else if (mode == "pick-category") {
    std::FILE* file = std::fopen(arg.c_str(), "r");
    if (!file) return 1;
    std::map<int64_t, const CatalogRow*> byId;
    for (const CatalogRow& r : rows) byId[r.id] = &r;
    char name[512];
    long long number;
    for (int index = 0; std::fscanf(file, "%511s %lli", name, &number) == 2; ++index) {
      int count = 0;
      for (int64_t id : ItemsOfCategory(db, number)) count += byId.count(id) && open(*byId[id]);
      if (count >= 20 && count <= 80) {
        std::printf("%d %lld\n", index, number);
        std::fclose(file);
        return 0;
      }
    }
    std::fclose(file);
    return 1;
  } else if (mode == "pick") {
    std::map<std::string, int> counts;
    for (const CatalogRow& r : rows) {
      if (!open(r)) continue;
      for (const std::string& w : TitleWords(r.title)) {
        if (w.size() >= 6 && std::all_of(w.begin(), w.end(), [](char c) { return std::isalpha(static_cast<unsigned char>(c)); })) ++counts[w];
      }
    }
    int low = std::atoi(arg.c_str());
    for (const auto& [word, count] : counts) {
      if (count >= low && count <= low * 2) {
        std::printf("%s\n", word.c_str());
        return 0;
      }
    }
    return 1;
  } else {
    std::fprintf(stderr, "catalog_expect: unknown mode %s\n", mode.c_str());
    return 2;
  }
  std::sort(expected.begin(), expected.end(), EndOrder);
  if (lotscope) {
    for (const CatalogRow& r : expected) {
      if (Passes(r, filters, now)) PrintLotscopeCells(r, now);
    }
  } else if (argc == 7) {
    PrintPage(expected, argv[6]);
  } else {
    for (const CatalogRow& r : expected) PrintCells(r, now);
  }
  return 0;
}
