// Reading auction files (items.dtd format, plain or gzip) into catalog items.
#pragma once

#include <functional>
#include <string>

#include "catalog.h"

// Calls `take` for every complete item of the file, in file order; `take` returns false to stop.
// Returns false with `error` set when the file cannot be read or is not well-formed XML.
bool ReadAuctionFile(const std::string& path, const std::function<bool(const CatalogItem&)>& take,
                     std::string& error);

// "$1,234.50" (dollar sign and separators optional) as cents; false when it is no amount.
bool ParseDollars(const std::string& text, int64_t& cents);
