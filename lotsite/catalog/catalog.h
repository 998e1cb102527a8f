// The SQLite catalog: its schema, opening it, and writing items with their categories.
#pragma once

#include <sqlite3.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "catalog/site_time.h"

// One auction as the catalog holds it; text in Windows-1252.
struct CatalogItem {
  int64_t id = 0;
  std::string title;
  std::string description;
  int64_t priceCents = 0;      // current price
  int64_t firstBidCents = 0;
  int64_t buyPriceCents = -1;  // -1: no buy-it-now price
  int32_t bids = 0;
  SiteTime started = 0;
  SiteTime ends = 0;
  std::string seller;
  int32_t rating = 0;
  std::string location;
  std::string country;
  std::vector<std::string> categoryPath;  // from the broadest
};

// Owns one connection to the catalog file.
class Catalog {
 public:
  Catalog() = default;
  ~Catalog();
  Catalog(const Catalog&) = delete;
  Catalog& operator=(const Catalog&) = delete;

  // Opens (and for writing creates) the catalog; false with `error` set on failure.
  bool OpenForWriting(const std::string& path, std::string& error);
  bool OpenForReading(const std::string& path, std::string& error);

  sqlite3* db() const { return db_; }
  // Runs SQL without results; false with `error` set on failure.
  bool Exec(const char* sql, std::string& error);
  std::string LastError() const;

 private:
  sqlite3* db_ = nullptr;
};

// A prepared statement, finalized when it goes out of scope.
class Statement {
 public:
  Statement() = default;
  Statement(sqlite3* db, const char* sql);
  ~Statement();
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  Statement(Statement&& other) noexcept;
  Statement& operator=(Statement&& other) noexcept;

  bool ok() const { return stmt_ != nullptr; }
  // Why the statement could not be prepared ("" when it was).
  const std::string& prepareError() const { return prepareError_; }
  sqlite3_stmt* get() const { return stmt_; }
  void Reset();
  void Bind(int index, int64_t value);
  void Bind(int index, const std::string& value);
  void BindNull(int index);
  bool Step();  // true while a row is available
  bool Run();   // steps to completion; true on success
  // The last step ended in an error (not a row, not the end): SQLITE_BUSY, SQLITE_INTERRUPT...
  bool failed() const { return code_ != SQLITE_OK && code_ != SQLITE_ROW && code_ != SQLITE_DONE; }
  int code() const { return code_; }
  int64_t Int(int column) const;
  // At most `limit` bytes of the column's text.
  std::string Text(int column, size_t limit = SIZE_MAX) const;

 private:
  sqlite3_stmt* stmt_ = nullptr;
  int code_ = SQLITE_OK;
  std::string prepareError_;
};

// Writes items into a catalog opened for writing, inside one transaction.
class CatalogWriter {
 public:
  explicit CatalogWriter(Catalog& catalog);
  bool Begin(std::string& error);
  // Adds the item, replacing an item of the same id.
  bool Put(const CatalogItem& item, std::string& error);
  bool Commit(std::string& error);
  // Removes every item and category (a generated catalog starts from nothing).
  bool Clear(std::string& error);
  bool SetMeta(const std::string& key, const std::string& value, std::string& error);

 private:
  int64_t CategoryNumber(const std::string& path, int64_t parent, const std::string& name, int depth);

  Catalog& catalog_;
  Statement findCategory_, categoryTaken_, insertCategory_;
  Statement unindexOld_, deleteItem_, deleteMembership_;
  Statement insertItem_, indexItem_, insertMembership_;
};

// An item's category path holds at most this many levels; an import refuses deeper ones, and a
// page follows a category's parents no further (whatever the table holds).
const int MAX_CATEGORY_DEPTH = 32;

// The longest text of each field, in bytes: far beyond any real auction (the 2001 files reach a
// title of 45 bytes, a description of 13,821, a category name of 29, a location of 83), so that an
// import holds no more than this of one field and no page grows without bound. An import refuses
// an item past them; pages show no more of a field than this, whatever the catalog holds.
const size_t MAX_TITLE_BYTES = 1024;
const size_t MAX_DESCRIPTION_BYTES = 65536;
const size_t MAX_SHORT_FIELD_BYTES = 256;  // a category name, location, country, seller, amount, count, time
const size_t MAX_CATEGORY_PATH_BYTES = MAX_CATEGORY_DEPTH * (MAX_SHORT_FIELD_BYTES + 1);

// Category paths are stored with this byte between the names.
const char CATEGORY_PATH_SEPARATOR = '\x1f';

// The stable number of a category path: derived from the path itself, so that the same
// catalog always gives the same numbers, whatever the order of import.
int64_t CategoryHash(const std::string& storedPath);
