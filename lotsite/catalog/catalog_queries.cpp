// Read-side statements over the catalog: items, keyword matches, the five listings, categories.
#include "catalog/catalog_queries.h"

#include <cctype>
#include <chrono>

namespace {

// Answers the site's read requests from SQLite through statements prepared once in the constructor
// and reused for each call. A request begins with BeginRequest, which clears the failure flags and
// sets a deadline that OnProgress enforces while the SQL engine runs. Each query method resets its
// statement, binds its parameters, steps through the rows and copies them out. Check then folds a
// failure into failed_, so an empty or false result means "nothing there" only while failed() is
// false. Columns are read by number, so the order in a SELECT list and the order of the reads must
// change together.
const char ITEM_COLUMNS[] =
    "SELECT id, title, description, price_cents, first_bid_cents, ifnull(buy_price_cents, -1), bids, "
    "started, ends, seller, rating, location, country, category FROM items WHERE id = ?1";

// ?1 now, ?2 category (0: all), ?3 limit, ?4 offset, ?5 start of today, ?6 end of today
const char* const LISTING_SQL[5] = {
    "SELECT id, title, price_cents, bids, ends FROM items i WHERE started <= ?1 AND ends > ?1 AND ends < ?6 "
    "AND (?2 = 0 OR EXISTS (SELECT 1 FROM item_categories c WHERE c.category = ?2 AND c.item = i.id)) "
    "ORDER BY ends, id LIMIT ?3 OFFSET ?4",
    "SELECT id, title, price_cents, bids, ends FROM items i WHERE started >= ?5 AND started <= ?1 "
    "AND (?2 = 0 OR EXISTS (SELECT 1 FROM item_categories c WHERE c.category = ?2 AND c.item = i.id)) "
    "ORDER BY ends, id LIMIT ?3 OFFSET ?4",
    "SELECT id, title, price_cents, bids, ends FROM items i WHERE started <= ?1 AND ends > ?1 "
    "AND (?2 = 0 OR EXISTS (SELECT 1 FROM item_categories c WHERE c.category = ?2 AND c.item = i.id)) "
    "ORDER BY ends, id LIMIT ?3 OFFSET ?4",
    "SELECT id, title, price_cents, bids, ends FROM items i WHERE started <= ?1 AND ends > ?1 "
    "AND ends <= ?1 + 18000 "
    "AND (?2 = 0 OR EXISTS (SELECT 1 FROM item_categories c WHERE c.category = ?2 AND c.item = i.id)) "
    "ORDER BY ends, id LIMIT ?3 OFFSET ?4",
    "SELECT id, title, price_cents, bids, ends FROM items i WHERE ends <= ?1 "
    "AND (?2 = 0 OR EXISTS (SELECT 1 FROM item_categories c WHERE c.category = ?2 AND c.item = i.id)) "
    "ORDER BY ends DESC, id LIMIT ?3 OFFSET ?4",
};

// ?1 match, ?2 now, ?3 category, ?4 min cents, ?5 max cents (-1 none), ?6 limit, ?7 offset
const char KEYWORD_FILTER[] =
    "started <= ?2 AND ends > ?2 AND price_cents >= ?4 AND (?5 < 0 OR price_cents <= ?5) "
    "AND (?3 = 0 OR EXISTS (SELECT 1 FROM item_categories c WHERE c.category = ?3 AND c.item = i.id)) "
    "ORDER BY ends, id LIMIT ?6 OFFSET ?7";

// The inner SELECT turns the match into item ids: a row of item_words carries the id of its item
// as rowid.
std::string WordsSql() {
  return std::string("SELECT id, title, price_cents, bids, ends FROM items i WHERE "
                     "id IN (SELECT rowid FROM item_words WHERE item_words MATCH ?1) AND ") + KEYWORD_FILTER;
}

// Names ?1 although there is nothing to match, so that Keyword can bind the same seven parameters
// to either statement.
std::string NoWordsSql() {
  return std::string("SELECT id, title, price_cents, bids, ends FROM items i WHERE ?1 = '' AND ") + KEYWORD_FILTER;
}

// A steady clock, so setting the machine's time neither cuts a request short nor lengthens it.
// Only differences between two readings mean anything.
int64_t MonotonicMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// Bytes from 0x80 up count as part of a word, which keeps the UTF-8 form of a non-ASCII letter in
// one piece. The unsigned parameter matters: isalnum must not be given a negative value.
bool IsTokenByte(unsigned char c) { return c >= 0x80 || std::isalnum(c); }

std::vector<std::string> SplitPath(const std::string& stored) {
  // Starts with one empty name so that back() is valid from the first character on. An empty
  // stored path therefore gives one empty name, not an empty list.
  std::vector<std::string> names(1);
  for (char c : stored) {
    if (c == CATEGORY_PATH_SEPARATOR) names.emplace_back();
    else names.back() += c;
  }
  return names;
}

}  // namespace

// "Blue-Ray 2x" gives "blue", "ray" and "2x". Runs of other characters produce no empty tokens,
// and repeated words are kept.
std::vector<std::string> IndexTokens(const std::string& text) {
  std::vector<std::string> tokens;
  std::string current;
  for (unsigned char c : text) {
    if (IsTokenByte(c)) {
      current += static_cast<char>(c < 0x80 ? std::tolower(c) : c);
    } else if (!current.empty()) {
      tokens.push_back(current);
      current.clear();
    }
  }
  // A word that ends with the text has no separator after it to push it.
  if (!current.empty()) tokens.push_back(current);
  return tokens;
}

// The phrases {red} and {t, shirt} with titleOnly give: title : "red" AND title : "t shirt".
// Tokens go between the quotes unescaped, so they must hold no double quote; those from
// IndexTokens hold none.
std::string MatchExpression(const KeywordQuery& query) {
  std::string expression;
  for (const auto& phrase : query.words) {
    if (phrase.empty()) continue;
    if (!expression.empty()) expression += " AND ";
    // The column filter covers just the phrase that follows it, so it is written again for each
    // one.
    if (query.titleOnly) expression += "title : ";
    expression += '"';
    for (size_t i = 0; i < phrase.size(); ++i) expression += (i > 0 ? " " : "") + phrase[i];
    expression += '"';
  }
  return expression;
}

// Whether the statements could be prepared is asked afterwards, through ok() and Damage(). The
// progress handler receives this object's address, so the object must stay where it is. SQLite
// keeps one such handler per connection: a second CatalogQueries on the same catalog would
// displace the first one's time limit.
CatalogQueries::CatalogQueries(Catalog& catalog)
    : catalog_(catalog),
      item_(catalog.db(), ITEM_COLUMNS),
      category_(catalog.db(), "SELECT id, parent, path FROM categories WHERE id = ?1"),
      children_(catalog.db(),
                "SELECT id, parent, path FROM categories k WHERE parent = ?1 AND EXISTS "
                "(SELECT 1 FROM item_categories c WHERE c.category = k.id) ORDER BY path"),
      all_(catalog.db(),
           "SELECT id, parent, path FROM categories k WHERE EXISTS "
           "(SELECT 1 FROM item_categories c WHERE c.category = k.id) ORDER BY path"),
      words_(catalog.db(), WordsSql().c_str()),
      noWords_(catalog.db(), NoWordsSql().c_str()),
      sellerItems_(catalog.db(),
                   "SELECT id, title, price_cents, bids, ends FROM items WHERE seller = ?1 AND started <= ?2 "
                   "AND ends > ?2 ORDER BY ends, id LIMIT ?3 OFFSET ?4"),
      sellerRating_(catalog.db(), "SELECT rating FROM items WHERE seller = ?1 ORDER BY ends DESC, id LIMIT 1") {
  // Listing uses the number of a ListingKind as the index, so the order of LISTING_SQL must follow
  // that enum.
  for (int i = 0; i < 5; ++i) listings_[i] = Statement(catalog.db(), LISTING_SQL[i]);
  // Checked every few hundred steps of the SQL engine: a query past its budget is ended.
  sqlite3_progress_handler(catalog.db(), 200, &CatalogQueries::OnProgress, this);
}

// Without this the connection would go on calling OnProgress with a pointer to a destroyed object.
// The catalog must therefore outlive this one.
CatalogQueries::~CatalogQueries() { sqlite3_progress_handler(catalog_.db(), 0, nullptr, nullptr); }

// A nonzero return makes SQLite interrupt the running statement; its Step then fails and Check
// records that. A deadline of 0 means no request has begun yet, and nothing is limited.
int CatalogQueries::OnProgress(void* self) {
  CatalogQueries& q = *static_cast<CatalogQueries*>(self);
  if (q.deadlineMs_ == 0 || MonotonicMs() < q.deadlineMs_) return 0;
  q.timedOut_ = true;
  return 1;
}

// One deadline covers all queries of the request: with the default budget, a request begun at
// 50000 ms must be through its SQL by 52000 ms. A new SetTimeBudget counts from the next call of
// this method.
void CatalogQueries::BeginRequest() {
  failed_ = timedOut_ = false;
  deadlineMs_ = MonotonicMs() + budgetMs_;
}

// Failures add up over a request. A later query that succeeds does not clear the flag.
void CatalogQueries::Check(const Statement& s) {
  if (s.failed()) failed_ = true;
}

bool CatalogQueries::ok() const {
  bool all = item_.ok() && category_.ok() && children_.ok() && all_.ok() && words_.ok() && noWords_.ok() &&
             sellerItems_.ok() && sellerRating_.ok();
  for (const Statement& s : listings_) all = all && s.ok();
  return all;
}

std::string CatalogQueries::Damage() const {
  for (const Statement* s : {&item_, &category_, &children_, &all_, &words_, &noWords_, &sellerItems_, &sellerRating_}) {
    if (!s->ok()) return s->prepareError();
  }
  for (const Statement& s : listings_) {
    if (!s.ok()) return s.prepareError();
  }
  return "";
}

// False stands for a missing item and for a failed query alike; failed() tells them apart. When
// the walk up the categories fails, item has already been partly filled. trail may be null.
bool CatalogQueries::Item(int64_t id, CatalogItem& item, std::vector<CategoryEntry>* trail) {
  Statement& s = item_;
  s.Reset();
  s.Bind(1, id);
  if (!s.Step()) {
    Check(s);
    return false;
  }
  item.id = s.Int(0);
  item.title = s.Text(1, MAX_TITLE_BYTES);
  item.description = s.Text(2, MAX_DESCRIPTION_BYTES);
  item.priceCents = s.Int(3);
  item.firstBidCents = s.Int(4);
  // -1 means no buy price: ITEM_COLUMNS puts it in place of a stored null.
  item.buyPriceCents = s.Int(5);
  item.bids = static_cast<int32_t>(s.Int(6));
  item.started = s.Int(7);
  item.ends = s.Int(8);
  item.seller = s.Text(9, MAX_SHORT_FIELD_BYTES);
  item.rating = static_cast<int32_t>(s.Int(10));
  item.location = s.Text(11, MAX_SHORT_FIELD_BYTES);
  item.country = s.Text(12, MAX_SHORT_FIELD_BYTES);
  int64_t leaf = s.Int(13);
  s.Reset();
  item.categoryPath.clear();
  auto cached = trails_.find(leaf);
  if (cached == trails_.end()) {
    std::vector<CategoryEntry> path;
    CategoryEntry entry;
    // Bounded, so that a table whose parents run in a circle cannot hold the page forever.
    for (int64_t at = leaf; at != 0 && path.size() < static_cast<size_t>(MAX_CATEGORY_DEPTH) && Category(at, entry);
         at = entry.parent) {
      // The walk goes from the leaf upwards, so each parent is put in front. Leaf 7 under 3 under
      // 0 gives the trail 3, 7.
      path.insert(path.begin(), entry);
    }
    // A trail cut short by a failure must not enter the cache, where it would be served for every
    // later item of that category.
    if (failed_) return false;
    cached = trails_.emplace(leaf, std::move(path)).first;
  }
  // The leaf's own row holds all the names down to it. The trail is empty when the item has no
  // category or its row is missing, and the path then stays empty.
  if (!cached->second.empty()) item.categoryPath = cached->second.back().path;
  if (trail != nullptr) *trail = cached->second;
  return true;
}

// Expects the columns id, title, price, bids and ends in that order, and parameters already bound.
// Rows read before a failure are still returned, so the caller has to look at failed().
std::vector<ListEntry> CatalogQueries::Collect(Statement& s) {
  std::vector<ListEntry> entries;
  while (s.Step()) {
    ListEntry e;
    e.id = s.Int(0);
    e.title = s.Text(1, MAX_TITLE_BYTES);
    e.priceCents = s.Int(2);
    e.bids = static_cast<int32_t>(s.Int(3));
    e.ends = s.Int(4);
    entries.push_back(std::move(e));
  }
  Check(s);
  s.Reset();
  return entries;
}

// The choice of statement rests on the finished expression, not on query.words, because a list of
// empty phrases also yields no expression. A count left at its default of 0 becomes LIMIT 0 and
// returns nothing. returnedCap is not applied here.
std::vector<ListEntry> CatalogQueries::Keyword(const KeywordQuery& query, SiteTime now) {
  std::string match = MatchExpression(query);
  Statement& s = match.empty() ? noWords_ : words_;
  s.Reset();
  s.Bind(1, match);
  s.Bind(2, now);
  s.Bind(3, query.category);
  s.Bind(4, query.minCents);
  s.Bind(5, query.maxCents);
  s.Bind(6, query.count);
  s.Bind(7, query.offset);
  return Collect(s);
}

std::vector<ListEntry> CatalogQueries::Listing(ListingKind kind, int64_t category, int64_t offset, int64_t count,
                                               SiteTime now) {
  Statement& s = listings_[static_cast<int>(kind)];
  s.Reset();
  s.Bind(1, now);
  s.Bind(2, category);
  s.Bind(3, count);
  s.Bind(4, offset);
  // For now = 90000 the day runs from 86400 up to, but not including, 172800.
  SiteTime day = StartOfDay(now);
  s.Bind(5, day);
  s.Bind(6, day + 86400);
  return Collect(s);
}

// Leaves entry untouched when it returns false.
bool CatalogQueries::Category(int64_t id, CategoryEntry& entry) {
  category_.Reset();
  category_.Bind(1, id);
  if (!category_.Step()) {
    Check(category_);
    return false;
  }
  entry.id = category_.Int(0);
  entry.parent = category_.Int(1);
  entry.path = SplitPath(category_.Text(2, MAX_CATEGORY_PATH_BYTES));
  category_.Reset();
  return true;
}

// Parent 0 gives the top categories, as the writer stores 0 for a path's first name. Sorting by
// path puts parents first because a parent's path is a prefix of its children's.
std::vector<CategoryEntry> CatalogQueries::Categories(int64_t parent) {
  Statement& s = parent < 0 ? all_ : children_;
  s.Reset();
  if (parent >= 0) s.Bind(1, parent);
  std::vector<CategoryEntry> entries;
  while (s.Step()) {
    CategoryEntry e;
    e.id = s.Int(0);
    e.parent = s.Int(1);
    e.path = SplitPath(s.Text(2, MAX_CATEGORY_PATH_BYTES));
    entries.push_back(std::move(e));
  }
  Check(s);
  s.Reset();
  return entries;
}

std::vector<ListEntry> CatalogQueries::SellerItems(const std::string& seller, SiteTime now, int64_t offset,
                                                   int64_t count) {
  Statement& s = sellerItems_;
  s.Reset();
  s.Bind(1, seller);
  s.Bind(2, now);
  s.Bind(3, count);
  s.Bind(4, offset);
  return Collect(s);
}

// Leaves rating alone when no row is found. The single Step stops on its row without finishing the
// statement, so the Reset at the end is what releases the read.
bool CatalogQueries::SellerRating(const std::string& seller, int32_t& rating) {
  Statement& s = sellerRating_;
  s.Reset();
  s.Bind(1, seller);
  bool found = s.Step();
  if (found) rating = static_cast<int32_t>(s.Int(0));
  Check(s);
  s.Reset();
  return found;
}
