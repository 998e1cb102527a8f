// Small auction files written by the tests (items.dtd format) and catalogs imported from them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct FixtureItem {
  int64_t id;
  std::string title;                 // UTF-8, XML-escaped on writing
  std::vector<std::string> categories;
  std::string price;                 // as the file writes it, e.g. "$1,234.50"
  int bids = 0;
  int64_t startOffset = -86400;      // seconds from the clock below
  int64_t endOffset = 86400;
  std::string seller = "fixture_seller";
  int rating = 10;
  std::string description = "A fixture item.";
};

// The moment the fixture times are relative to: 2001-12-20 00:00:01.
const char* const FIXTURE_CLOCK = "2001-12-20 00:00:01";
int64_t FixtureClock();

// "Mon-DD-YY HH:MM:SS" for a time in seconds since 1970.
std::string AuctionTimeText(int64_t t);
// Writes the items as an auction file.
void WriteAuctionFile(const std::string& path, const std::vector<FixtureItem>& items);
// Writes the items to `dir`/NAME.xml and imports them into `db`; fails the test on an error.
void ImportFixture(const std::string& dir, const std::string& db, const std::vector<FixtureItem>& items,
                   const std::string& name = "fixture");
