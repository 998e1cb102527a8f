// The catalog's items read straight from its SQLite file, for comparing pages against.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

struct CatalogRow {
  int64_t id;
  std::string title;
  int64_t priceCents;
  int32_t bids;
  int64_t started;
  int64_t ends;
  int32_t rating;
  std::string description;
};

std::vector<CatalogRow> ReadCatalogRows(const std::string& db);
// The ids of items in category `category` (or its subcategories).
std::vector<int64_t> ItemsOfCategory(const std::string& db, int64_t category);

// What the item page should make the client read, computed here from the catalog's values.
int32_t ExpectedMinutesLeft(int64_t now, int64_t ends);
int32_t ExpectedDateNumber(int64_t t);

// The lower-case words of a title, as the site's keyword search matches them.
std::set<std::string> TitleWords(const std::string& title);

// The path of the 2001 catalog, imported from the 30 files once per test program.
const std::string& Catalog2001();
