// Generated pages for the scripted server.
#include "pages.h"

#include <cstdio>

namespace {

// The first pair with the key wins. A key that is present with an empty value returns that empty
// value, not the fallback.
std::string Field(const PageFields& fields, const char* key, const std::string& fallback) {
  for (const auto& f : fields)
    if (f.first == key) return f.second;
  return fallback;
}

}  // namespace

std::string MakeLinkLines(int count, int first) {
  std::string out;
  // The fixed text is 92 bytes and each number at most 11 characters, so the longest line is 114
  // bytes and is not cut.
  char line[160];
  for (int i = 0; i < count; ++i) {
    std::snprintf(line, sizeof line,
                  "<tr><td><a href=\"http://cgi.example/aw-cgi/eBayISAPI.dll?ViewItem&item=%d\">Lot %d</a></td></tr>\n",
                  first + i, first + i);
    out += line;
  }
  return out;
}

// Field values go into the markup as given, without escaping. The number in the head's title is
// the item number even when a "title" field replaces the visible one.
std::string MakeItemPage(const PageFields& fields, int itemNumber) {
  std::string title = Field(fields, "title", "Lot " + std::to_string(itemNumber));
  std::string out;
  out += "<html><head><title>item " + std::to_string(itemNumber) + "</title></head>\n<body>\n";
  out += "<table><tr><td><font size=4><b>" + title + "</b></font></td></tr></table>\n<table>\n";
  out += "<tr><td>Currently</td><td><b>$" + Field(fields, "price", "10.00") + "</b></td></tr>\n";
  out += "<tr><td># of bids</td><td><b>" + Field(fields, "bids", "1") + "</b></td></tr>\n";
  out += "<tr><td>Time left</td><td><b>" + Field(fields, "left", "3 hours") + "</b></td></tr>\n";
  out += "<tr><td>Ends</td><td><font face=\"Arial\" size=2>" + Field(fields, "ends", "05/20/99 10:00:00 PDT") +
         "</font></td></tr>\n";
  out += "<tr><td>Seller</td><td><a href=\"member\">seller</a> (<a href=\"feedback\">Feedback</a> rating <b>(" +
         Field(fields, "feedback", "5") + ")</b>)</td></tr>\n";
  out += "</table>\n</body></html>\n";
  return out;
}

std::string MakeFiller(size_t size) {
  std::string out(size, 'x');
  // Each full line is 63 'x' and a line feed. A size of 100 gives one such line and 36 'x' without
  // a feed; below 64 there is no feed at all.
  for (size_t i = 63; i < size; i += 64) out[i] = '\n';
  return out;
}
