// Writing fixture auction files and importing them with `lotsite import`.
#include "fixture_catalog.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <ctime>
#include <fstream>

#include "site_harness.h"

namespace {

// Works in one pass over the input, so the "&" of an entity it has just written is not escaped
// again: "Q&A <b>" becomes "Q&amp;A &lt;b&gt;". Quotes are replaced because the seller goes into a
// double-quoted attribute.
std::string Escape(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '&') out += "&amp;";
    else if (c == '<') out += "&lt;";
    else if (c == '>') out += "&gt;";
    else if (c == '"') out += "&quot;";
    else out += c;
  }
  return out;
}

}  // namespace

// Must name the same moment as FIXTURE_CLOCK, so change both together. tm_year counts from 1900
// and tm_mon from 0, hence 101 and 11 for December 2001; timegm reads the fields as UTC, whatever
// the machine's time zone.
int64_t FixtureClock() {
  std::tm tm = {};
  tm.tm_year = 101;
  tm.tm_mon = 11;
  tm.tm_mday = 20;
  tm.tm_sec = 1;
  return static_cast<int64_t>(timegm(&tm));
}

// The fixture clock gives "Dec-20-01 00:00:01": tm_year 101 % 100 is 1, padded to two digits.
std::string AuctionTimeText(int64_t t) {
  static const char* const MONTHS[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  std::time_t tt = static_cast<std::time_t>(t);
  std::tm tm = {};
  gmtime_r(&tt, &tm);
  char text[40];
  std::snprintf(text, sizeof text, "%s-%02d-%02d %02d:%02d:%02d", MONTHS[tm.tm_mon], tm.tm_mday, tm.tm_year % 100,
                tm.tm_hour, tm.tm_min, tm.tm_sec);
  return text;
}

void WriteAuctionFile(const std::string& path, const std::vector<FixtureItem>& items) {
  std::ofstream out(path, std::ios::binary);
  out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE Items SYSTEM \"items.dtd\">\n<Items>\n";
  for (const FixtureItem& item : items) {
    out << "  <Item ItemID=\"" << item.id << "\">\n    <Name>" << Escape(item.title) << "</Name>\n";
    for (const std::string& c : item.categories) out << "    <Category>" << Escape(c) << "</Category>\n";
    // The price goes in unescaped and serves as both the current and the first bid.
    out << "    <Currently>" << item.price << "</Currently>\n    <First_Bid>" << item.price << "</First_Bid>\n"
        << "    <Number_of_Bids>" << item.bids << "</Number_of_Bids>\n    <Bids/>\n"
        << "    <Location>Nowhere</Location>\n    <Country>USA</Country>\n"
        << "    <Started>" << AuctionTimeText(FixtureClock() + item.startOffset) << "</Started>\n"
        << "    <Ends>" << AuctionTimeText(FixtureClock() + item.endOffset) << "</Ends>\n"
        << "    <Seller UserID=\"" << Escape(item.seller) << "\" Rating=\"" << item.rating << "\"/>\n"
        << "    <Description>" << Escape(item.description) << "</Description>\n  </Item>\n";
  }
  // The stream is flushed and closed on return, before ImportFixture starts the process that reads
  // the file.
  out << "</Items>\n";
}

void ImportFixture(const std::string& dir, const std::string& db, const std::vector<FixtureItem>& items,
                   const std::string& name) {
  std::string file = dir + "/" + name + ".xml";
  WriteAuctionFile(file, items);
  CommandResult r = RunLotsite({"import", "--db", db, file});
  // A failed ASSERT leaves only this function; the calling test runs on.
  ASSERT_EQ(r.status, 0) << r.err;
}
