// WriteResultsPage: one table row per result, linking to the item's page on the item host.
#include "results_page.h"

#include <cstdio>
#include <string>

#include "frontend.h"
#include "search/hosts.h"
#include "search/run_state.h"
#include "string_printf.h"

namespace {

// The page's own line breaks are CR LF on every platform, so the file is written as bytes.
void Put(std::FILE* file, const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  std::fwrite(out.data(), 1, out.size(), file);
}

// A title is the site's own HTML text and goes out as it is, except that it may not open or
// close a tag: a hostile page must not put markup or script into a file opened from disk.
std::string TitleText(const char* title) {
  std::string out;
  for (const char* p = title ? title : ""; *p; ++p) {
    if (*p == '<') out += "&lt;";
    else if (*p == '>') out += "&gt;";
    else out += *p;
  }
  return out;
}

}  // namespace

int WriteResultsPage(const char* fileName) {
  std::FILE* file = std::fopen(fileName, "wb");
  if (!file) {
    ShowError("Could not write the html file");
    return 0;
  }
  Put(file, "<HTML>\n<HEAD>\n<TITLE> Search Results </TITLE>\n");
  Put(file, "<BODY><BR><BR>\n");
  Put(file, StringPrintf("<TABLE WIDTH=%c100%c%c CELLSPACING=%c5%c BORDER=%c2%c >", '"', '%', '"', '"', '"', '"', '"'));
  const SearchRun& run = searchRun;
  int32_t count = run.resultCount < run.capacity ? run.resultCount : run.capacity;
  for (int32_t i = 0; run.results && i < count; ++i) {
    const ItemResult& r = run.results[i];
    char address[400];
    FormatItemAddress(address, sizeof address, r.itemNumber);
    Put(file, StringPrintf("<TR>\n<TD>\n <A HREF=%c%s%c>", '"', address, '"'));
    Put(file, TitleText(r.title) + "</A>\n</TD>\n");
    Put(file, StringPrintf("<TD>$%f</TD><TD> Bids:%i</TD><TD> Seller:%i</TD></TR>\n", static_cast<double>(r.price),
                     static_cast<int>(r.bids), static_cast<int>(r.feedback)));
  }
  Put(file, "</TABLE>\n</BODY>\n</HTML>");
  std::fclose(file);
  return 1;
}
