// The site's read side of the catalog: one item, keyword matches, listings, categories.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "catalog/catalog.h"
#include "listing_kinds.h"

// One line of a result or listing page.
struct ListEntry {
  int64_t id = 0;
  std::string title;
  int64_t priceCents = 0;
  int32_t bids = 0;
  SiteTime ends = 0;
};

struct CategoryEntry {
  int64_t id = 0;
  int64_t parent = 0;
  std::vector<std::string> path;  // names from the broadest
};

// A query looks for at most this many words; the words after them are left out.
const int MAX_QUERY_WORDS = 20;

struct KeywordQuery {
  std::vector<std::vector<std::string>> words;  // each word as its tokens (a phrase); no two alike
  bool onlySymbols = false;  // the text held something, but no word to look for
  int wordsLeftOut = 0;      // words past MAX_QUERY_WORDS
  int64_t returnedCap = -1;  // maxRecordsReturned: no hits past this many (-1: none)
  bool titleOnly = true;
  int64_t category = 0;  // 0: every category
  int64_t minCents = 0;
  int64_t maxCents = -1;  // -1: no upper bound
  int64_t offset = 0;
  int64_t count = 0;
};

// Prepared statements over a catalog opened for reading; one per serving thread.
class CatalogQueries {
 public:
  explicit CatalogQueries(Catalog& catalog);
  ~CatalogQueries();
  bool ok() const;
  // What is wrong with a catalog whose statements could not all be prepared (a table or index
  // missing or unreadable): the first statement's reason.
  std::string Damage() const;

  // Each request starts here: its queries together may run `budgetMs` (SetTimeBudget); one that
  // runs longer is ended. Whether any query of the request failed (interrupted, busy, damaged
  // catalog) tells `failed`; `timedOut` tells that it was the budget.
  void SetTimeBudget(int budgetMs) { budgetMs_ = budgetMs; }
  void BeginRequest();
  bool failed() const { return failed_; }
  bool timedOut() const { return timedOut_; }

  // False when there is no such item.
  bool Item(int64_t id, CatalogItem& item, std::vector<CategoryEntry>* trail);
  std::vector<ListEntry> Keyword(const KeywordQuery& query, SiteTime now);
  std::vector<ListEntry> Listing(ListingKind kind, int64_t category, int64_t offset, int64_t count, SiteTime now);
  bool Category(int64_t id, CategoryEntry& entry);
  // Categories that hold items, parents before children; parent -1 lists them all.
  std::vector<CategoryEntry> Categories(int64_t parent = -1);
  // The seller's running auctions, ending soonest first.
  std::vector<ListEntry> SellerItems(const std::string& seller, SiteTime now, int64_t offset, int64_t count);
  // The seller's rating as their latest auction gives it; false when the catalog has no such seller.
  bool SellerRating(const std::string& seller, int32_t& rating);

 private:
  std::vector<ListEntry> Collect(Statement& s);
  void Check(const Statement& s);
  static int OnProgress(void* self);
  Catalog& catalog_;
  Statement item_, category_, children_, all_;
  Statement words_, noWords_;
  Statement listings_[5];
  Statement sellerItems_, sellerRating_;
  int budgetMs_ = 2000;
  int64_t deadlineMs_ = 0;
  bool failed_ = false;
  bool timedOut_ = false;
  // Category trails by leaf; the catalog does not change while it is served.
  std::map<int64_t, std::vector<CategoryEntry>> trails_;
};

// The FTS5 expression for the words ("a" AND "b c"), every phrase quoted; "" when there are none.
std::string MatchExpression(const KeywordQuery& query);
// Splits text into words as the keyword index does: runs of ASCII letters and digits and of
// bytes 128 and above; letters compared without case.
std::vector<std::string> IndexTokens(const std::string& text);
