// Writing items into the catalog: replace by id, categories for every prefix of the path.
#include "catalog/catalog.h"

// Stores items with their categories and search index entries, replacing whatever the catalog held
// under the same id. Put removes the old index entry, row and memberships, has CategoryNumber find
// or create a category for each prefix of the path, then inserts the new row, index entry and
// memberships. Put opens no transaction of its own, so its steps take effect together only between
// Begin and Commit. After a failed Put the earlier steps remain in the open transaction.
CatalogWriter::CatalogWriter(Catalog& catalog)
    : catalog_(catalog),
      findCategory_(catalog.db(), "SELECT id FROM categories WHERE path = ?1"),
      categoryTaken_(catalog.db(), "SELECT 1 FROM categories WHERE id = ?1"),
      insertCategory_(catalog.db(),
                      "INSERT INTO categories(id, path, parent, name, depth) VALUES(?1, ?2, ?3, ?4, ?5)"),
      unindexOld_(catalog.db(),
                  "INSERT INTO item_words(item_words, rowid, title, description) "
                  "SELECT 'delete', id, title, description FROM items WHERE id = ?1"),
      deleteItem_(catalog.db(), "DELETE FROM items WHERE id = ?1"),
      deleteMembership_(catalog.db(), "DELETE FROM item_categories WHERE item = ?1"),
      insertItem_(catalog.db(),
                  "INSERT INTO items(id, title, description, price_cents, first_bid_cents, buy_price_cents, "
                  "bids, started, ends, seller, rating, location, country, category) "
                  "VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14)"),
      indexItem_(catalog.db(), "INSERT INTO item_words(rowid, title, description) VALUES(?1, ?2, ?3)"),
      insertMembership_(catalog.db(), "INSERT OR IGNORE INTO item_categories(category, item) VALUES(?1, ?2)") {}

// IMMEDIATE takes the write lock at once, so a conflict with another writer shows here and not
// halfway through the items.
bool CatalogWriter::Begin(std::string& error) { return catalog_.Exec("BEGIN IMMEDIATE", error); }

bool CatalogWriter::Commit(std::string& error) { return catalog_.Exec("COMMIT", error); }

// Deleting the items does not touch the search index, which needs its own 'delete-all' command.
// The meta values go too, so SetMeta has to come after Clear.
bool CatalogWriter::Clear(std::string& error) {
  return catalog_.Exec(
      "DELETE FROM item_categories; DELETE FROM items; DELETE FROM categories; DELETE FROM meta;"
      "INSERT INTO item_words(item_words) VALUES('delete-all');",
      error);
}

bool CatalogWriter::SetMeta(const std::string& key, const std::string& value, std::string& error) {
  Statement put(catalog_.db(), "INSERT OR REPLACE INTO meta(key, value) VALUES(?1, ?2)");
  put.Bind(1, key);
  put.Bind(2, value);
  if (!put.Run()) {
    error = catalog_.LastError();
    return false;
  }
  return true;
}

// Returns 0 on failure. Put also passes 0 as the parent of a top category, so 0 must not become
// the number of a real one. A path already stored keeps its number.
int64_t CatalogWriter::CategoryNumber(const std::string& path, int64_t parent, const std::string& name,
                                      int depth) {
  findCategory_.Reset();
  findCategory_.Bind(1, path);
  if (findCategory_.Step()) return findCategory_.Int(0);
  // A number already held by another path (a hash collision) moves on to the next free one.
  int64_t number = CategoryHash(path);
  // If 500 and 501 are taken, a path hashing to 500 gets 502. Colliding paths thus get their
  // numbers by order of arrival.
  for (;;) {
    categoryTaken_.Reset();
    categoryTaken_.Bind(1, number);
    if (!categoryTaken_.Step()) break;
    // Wraps to 1, which keeps the search within positive 31-bit numbers and clear of 0.
    number = number == 0x7FFFFFFF ? 1 : number + 1;
  }
  insertCategory_.Reset();
  insertCategory_.Bind(1, number);
  insertCategory_.Bind(2, path);
  insertCategory_.Bind(3, parent);
  insertCategory_.Bind(4, name);
  insertCategory_.Bind(5, static_cast<int64_t>(depth));
  if (!insertCategory_.Run()) return 0;
  return number;
}

bool CatalogWriter::Put(const CatalogItem& item, std::string& error) {
  // The order matters: the index can drop an entry only when given the text it was indexed with,
  // and unindexOld_ reads that from the row deleteItem_ then removes. For a new id all three
  // change nothing.
  for (Statement* s : {&unindexOld_, &deleteItem_, &deleteMembership_}) {
    s->Reset();
    s->Bind(1, item.id);
    if (!s->Run()) {
      error = catalog_.LastError();
      return false;
    }
  }
  std::vector<int64_t> categories;
  std::string path;
  int64_t parent = 0;
  // {"Books", "Fiction"} first asks for "Books" with parent 0 and depth 0, then for the joined
  // path with the number of "Books" as parent and depth 1.
  for (size_t i = 0; i < item.categoryPath.size(); ++i) {
    if (i > 0) path += CATEGORY_PATH_SEPARATOR;
    path += item.categoryPath[i];
    parent = CategoryNumber(path, parent, item.categoryPath[i], static_cast<int>(i));
    if (parent == 0) {
      error = "cannot add category: " + catalog_.LastError();
      return false;
    }
    categories.push_back(parent);
  }
  Statement& s = insertItem_;
  s.Reset();
  s.Bind(1, item.id);
  s.Bind(2, item.title);
  s.Bind(3, item.description);
  s.Bind(4, item.priceCents);
  s.Bind(5, item.firstBidCents);
  // A missing buy price is stored as null, while 0 is kept as a price.
  if (item.buyPriceCents >= 0) s.Bind(6, item.buyPriceCents); else s.BindNull(6);
  s.Bind(7, static_cast<int64_t>(item.bids));
  s.Bind(8, item.started);
  s.Bind(9, item.ends);
  s.Bind(10, item.seller);
  s.Bind(11, static_cast<int64_t>(item.rating));
  s.Bind(12, item.location);
  s.Bind(13, item.country);
  // The row names the narrowest category; 0 stands for none and ends the walk in
  // CatalogQueries::Item.
  s.Bind(14, categories.empty() ? int64_t{0} : categories.back());
  // The index must get the same text as the row, since the next replacement hands the row's text
  // back to remove this entry.
  indexItem_.Reset();
  indexItem_.Bind(1, item.id);
  indexItem_.Bind(2, item.title);
  indexItem_.Bind(3, item.description);
  if (!s.Run() || !indexItem_.Run()) {
    error = "cannot add item " + std::to_string(item.id) + ": " + catalog_.LastError();
    return false;
  }
  // Membership in every prefix lets a listing of a broad category find the item without walking
  // the tree.
  for (int64_t category : categories) {
    insertMembership_.Reset();
    insertMembership_.Bind(1, category);
    insertMembership_.Bind(2, item.id);
    if (!insertMembership_.Run()) {
      error = catalog_.LastError();
      return false;
    }
  }
  return true;
}
