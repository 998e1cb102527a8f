// Reading catalog rows with plain SQLite, and the expected values the client should read.
#include "catalog_rows.h"

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <cctype>
#include <ctime>
#include <memory>

#include "site_harness.h"

// Gives the site tests their expected values without going through the site's own code. Rows and
// category members are read over read-only connections, and small functions work out the time
// left, the date number and the title words that a page should yield. The shared 2001 catalog is
// built by running the import command, and its path can be passed to the readers.
std::vector<CatalogRow> ReadCatalogRows(const std::string& db) {
  std::vector<CatalogRow> rows;
  sqlite3* handle = nullptr;
  EXPECT_EQ(sqlite3_open_v2(db.c_str(), &handle, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  sqlite3_stmt* s = nullptr;
  EXPECT_EQ(sqlite3_prepare_v2(handle,
                               "SELECT id, title, price_cents, bids, started, ends, rating, description "
                               "FROM items ORDER BY id",
                               -1, &s, nullptr),
            SQLITE_OK);
  while (sqlite3_step(s) == SQLITE_ROW) {
    CatalogRow row;
    row.id = sqlite3_column_int64(s, 0);
    // The byte count is passed along so that a zero byte inside the text does not cut it short.
    row.title = std::string(reinterpret_cast<const char*>(sqlite3_column_text(s, 1)), sqlite3_column_bytes(s, 1));
    row.priceCents = sqlite3_column_int64(s, 2);
    row.bids = sqlite3_column_int(s, 3);
    row.started = sqlite3_column_int64(s, 4);
    row.ends = sqlite3_column_int64(s, 5);
    row.rating = sqlite3_column_int(s, 6);
    row.description = std::string(reinterpret_cast<const char*>(sqlite3_column_text(s, 7)), sqlite3_column_bytes(s, 7));
    rows.push_back(std::move(row));
  }
  sqlite3_finalize(s);
  sqlite3_close(handle);
  return rows;
}

std::vector<int64_t> ItemsOfCategory(const std::string& db, int64_t category) {
  std::vector<int64_t> ids;
  sqlite3* handle = nullptr;
  sqlite3_open_v2(db.c_str(), &handle, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* s = nullptr;
  sqlite3_prepare_v2(handle, "SELECT item FROM item_categories WHERE category = ?1 ORDER BY item", -1, &s, nullptr);
  sqlite3_bind_int64(s, 1, category);
  while (sqlite3_step(s) == SQLITE_ROW) ids.push_back(sqlite3_column_int64(s, 0));
  sqlite3_finalize(s);
  sqlite3_close(handle);
  return ids;
}

// From one day on, only whole days and hours count: 1530 minutes become 1440 + 60 = 1500. Below a
// day the minutes stay, and an ended item gives 0.
int32_t ExpectedMinutesLeft(int64_t now, int64_t ends) {
  if (ends <= now) return 0;
  int64_t minutes = (ends - now) / 60;
  if (minutes >= 1440) return static_cast<int32_t>(minutes / 1440 * 1440 + (minutes % 1440) / 60 * 60);
  return static_cast<int32_t>(minutes);
}

// Works in UTC, whatever the machine's time zone. 20 December 2001 gives 2001 * 10000 + 12 * 100 +
// 20 = 20011220.
int32_t ExpectedDateNumber(int64_t t) {
  std::time_t tt = static_cast<std::time_t>(t);
  std::tm tm = {};
  gmtime_r(&tt, &tm);
  return (tm.tm_year + 1900) * 10000 + (tm.tm_mon + 1) * 100 + tm.tm_mday;
}

const std::string& Catalog2001() {
  static TempDir dir;
  static std::string path;
  if (path.empty()) {
    std::string db = dir.File("auctions-2001.db");
    std::vector<std::string> args = {"import", "--db", db};
    for (const std::string& f : AuctionFiles2001()) args.push_back(f);
    CommandResult r = RunLotsite(args);
    EXPECT_EQ(r.status, 0) << r.err;
    // Set even after a failed import, so later calls do not run it again.
    path = db;
  }
  return path;
}

std::set<std::string> TitleWords(const std::string& title) {
  std::set<std::string> words;
  std::string word;
  // The added blank ends the last word, which would otherwise never be inserted.
  for (char ch : title + " ") {
    unsigned char c = static_cast<unsigned char>(ch);
    // Bytes from 0x80 up count as letters, so accented words are not split.
    if (std::isalnum(c) || c >= 0x80) {
      word += static_cast<char>(std::tolower(c));
    } else if (!word.empty()) {
      words.insert(word);
      word.clear();
    }
  }
  return words;
}
