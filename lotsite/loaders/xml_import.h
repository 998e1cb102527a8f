// Reading auction files (items.dtd format, plain or gzip) into catalog items.
#pragma once

#include <cstdio>
#include <functional>
#include <string>

#include "catalog/catalog.h"

// Calls `take` for every complete item of the file, in file order; `take` returns false to stop.
// Returns false with `error` set (naming the file, its line and the reason) when the file cannot be
// read, is a gzip file cut short or followed by other bytes, is not well-formed XML, declares
// anything in a DTD of its own, nests elements beyond a bound, is not an auction file (root
// <Items>), or holds an item beyond the catalog's bounds (categories nested too deep, a count or
// rating outside 32 bits, a bad amount). Text of the file shows in `error` through QuoteForMessage.
bool ReadAuctionFile(const std::string& path, const std::function<bool(const CatalogItem&)>& take,
                     std::string& error);

// The same for an open file, read from where it stands; `name` stands for it in messages.
bool ReadAuctionStream(const std::string& name, FILE* file, const std::function<bool(const CatalogItem&)>& take,
                       std::string& error);

// The same for a text in memory; `name` stands for it in messages.
bool ReadAuctionText(const std::string& name, const std::string& text,
                     const std::function<bool(const CatalogItem&)>& take, std::string& error);

// "$1,234.50" (dollar sign and separators optional) as cents; false when it is no amount.
bool ParseDollars(const std::string& text, int64_t& cents);

// Outside text fit for a message line: at most a few dozen characters (then "... (N bytes)"), its
// control characters, backslashes and bytes that are no UTF-8 written as escapes (\r, \x1b, \u009b,
// \xff, \\).
std::string QuoteForMessage(const std::string& text);
