// The SQLite catalog: schema, connections, prepared statements and the item writer.
#include "catalog/catalog.h"

#include <algorithm>

namespace {

const char SCHEMA[] = R"SQL(
CREATE TABLE IF NOT EXISTS meta(key TEXT PRIMARY KEY, value TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS categories(
  id INTEGER PRIMARY KEY, path TEXT NOT NULL UNIQUE, parent INTEGER NOT NULL,
  name TEXT NOT NULL, depth INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS items(
  id INTEGER PRIMARY KEY, title TEXT NOT NULL, description TEXT NOT NULL,
  price_cents INTEGER NOT NULL, first_bid_cents INTEGER NOT NULL, buy_price_cents INTEGER,
  bids INTEGER NOT NULL, started INTEGER NOT NULL, ends INTEGER NOT NULL,
  seller TEXT NOT NULL, rating INTEGER NOT NULL, location TEXT NOT NULL, country TEXT NOT NULL,
  category INTEGER NOT NULL);
CREATE INDEX IF NOT EXISTS items_by_end ON items(ends, id);
CREATE INDEX IF NOT EXISTS items_by_seller ON items(seller, ends);
CREATE TABLE IF NOT EXISTS item_categories(
  category INTEGER NOT NULL, item INTEGER NOT NULL, PRIMARY KEY(category, item)) WITHOUT ROWID;
CREATE INDEX IF NOT EXISTS item_categories_by_item ON item_categories(item);
CREATE VIRTUAL TABLE IF NOT EXISTS item_words USING fts5(
  title, description, content='items', content_rowid='id', tokenize='ascii');
)SQL";

}  // namespace

Catalog::~Catalog() {
  if (db_ != nullptr) sqlite3_close_v2(db_);
}

bool Catalog::OpenForWriting(const std::string& path, std::string& error) {
  if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
    error = "cannot open catalog " + path + ": " + LastError();
    return false;
  }
  sqlite3_busy_timeout(db_, 5000);
  // Write-ahead logging: the site keeps answering from the catalog as it was while an import
  // writes, and an import that was killed leaves nothing a reader has to undo.
  if (!Exec("PRAGMA journal_mode=WAL", error)) {
    error = "cannot open catalog " + path + ": " + error;
    return false;
  }
  if (!Exec(SCHEMA, error)) {
    error = "cannot set up catalog " + path + ": " + error;
    return false;
  }
  return true;
}

bool Catalog::OpenForReading(const std::string& path, std::string& error) {
  // Opened for writing where the file allows it (SQLite falls back to reading only), so that the
  // journal of an import that was killed can be rolled back or recovered; the connection itself
  // never writes (query_only).
  int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX;
  if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
    error = "cannot open catalog " + path + ": " + LastError();
    return false;
  }
  std::string ignored;
  Exec("PRAGMA query_only=1", ignored);
  sqlite3_busy_timeout(db_, 5000);
  Statement probe(db_, "SELECT count(*) FROM items");
  if (!probe.ok()) {
    // A schema that cannot be read is damage; a database without our items is someone else's.
    if ((sqlite3_errcode(db_) & 0xFF) == SQLITE_CORRUPT) error = "catalog " + path + " is damaged: " + LastError();
    else error = path + " is not a lotsite catalog: " + LastError();
    return false;
  }
  return true;
}

bool Catalog::Exec(const char* sql, std::string& error) {
  char* message = nullptr;
  if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) != SQLITE_OK) {
    error = message != nullptr ? message : "SQLite error";
    sqlite3_free(message);
    return false;
  }
  return true;
}

std::string Catalog::LastError() const { return db_ != nullptr ? sqlite3_errmsg(db_) : "out of memory"; }

Statement::Statement(sqlite3* db, const char* sql) {
  if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK) {
    stmt_ = nullptr;
    prepareError_ = db != nullptr ? sqlite3_errmsg(db) : "out of memory";
  }
}

Statement::~Statement() { sqlite3_finalize(stmt_); }

Statement::Statement(Statement&& other) noexcept
    : stmt_(other.stmt_), code_(other.code_), prepareError_(std::move(other.prepareError_)) {
  other.stmt_ = nullptr;
}

Statement& Statement::operator=(Statement&& other) noexcept {
  if (this != &other) {
    sqlite3_finalize(stmt_);
    stmt_ = other.stmt_;
    code_ = other.code_;
    prepareError_ = std::move(other.prepareError_);
    other.stmt_ = nullptr;
  }
  return *this;
}

void Statement::Reset() {
  code_ = SQLITE_OK;
  sqlite3_reset(stmt_);
  sqlite3_clear_bindings(stmt_);
}

void Statement::Bind(int index, int64_t value) { sqlite3_bind_int64(stmt_, index, value); }

void Statement::Bind(int index, const std::string& value) {
  sqlite3_bind_text(stmt_, index, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
}

void Statement::BindNull(int index) { sqlite3_bind_null(stmt_, index); }

bool Statement::Step() {
  code_ = sqlite3_step(stmt_);
  return code_ == SQLITE_ROW;
}

bool Statement::Run() {
  while ((code_ = sqlite3_step(stmt_)) == SQLITE_ROW) {
  }
  return code_ == SQLITE_DONE;
}

int64_t Statement::Int(int column) const { return sqlite3_column_int64(stmt_, column); }

std::string Statement::Text(int column, size_t limit) const {
  const unsigned char* text = sqlite3_column_text(stmt_, column);
  size_t size = std::min(static_cast<size_t>(sqlite3_column_bytes(stmt_, column)), limit);
  return text != nullptr ? std::string(reinterpret_cast<const char*>(text), size) : std::string();
}

int64_t CategoryHash(const std::string& storedPath) {
  uint32_t hash = 2166136261u;  // FNV-1a
  for (unsigned char c : storedPath) hash = (hash ^ c) * 16777619u;
  int64_t number = hash & 0x7FFFFFFF;
  return number == 0 ? 1 : number;
}
