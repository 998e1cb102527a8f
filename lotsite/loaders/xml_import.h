// Reading auction files (items.dtd format, plain or gzip) into catalog items.
#pragma once

#include <functional>
#include <string>

#include "catalog/catalog.h"

// Calls `take` for every complete item of the file, in file order; `take` returns false to stop.
// Returns false with `error` set (naming the file, its line and the reason) when the file cannot be
// read, is not well-formed XML, is not an auction file (root <Items>), or holds an item beyond the
// catalog's bounds (categories nested too deep, a count or rating outside 32 bits, a bad amount).
bool ReadAuctionFile(const std::string& path, const std::function<bool(const CatalogItem&)>& take,
                     std::string& error);

// The same for a text in memory; `name` stands for it in messages.
bool ReadAuctionText(const std::string& name, const std::string& text,
                     const std::function<bool(const CatalogItem&)>& take, std::string& error);

// "$1,234.50" (dollar sign and separators optional) as cents; false when it is no amount.
bool ParseDollars(const std::string& text, int64_t& cents);
