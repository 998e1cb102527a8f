// WriteResultsPage: one table row per result, linking to the item's page on the item host.
#include "results_page.h"

#include <cstdio>
#include <string>

#include "engine.h"
#include "string_printf.h"

namespace {

// The page's own line breaks are CR LF on every platform, so the file is written as bytes.
// False once a write has failed (a full disk): the page on disk is then cut short.
bool Put(std::FILE* file, const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return std::fwrite(out.data(), 1, out.size(), file) == out.size();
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

PageWrite WriteResultsPage(const char* fileName) {
  std::FILE* file = std::fopen(fileName, "wb");
  if (!file) {
    ShowError("Could not write the html file");
    return PAGE_NOT_OPENED;
  }
  bool whole = Put(file, "<HTML>\n<HEAD>\n<TITLE> Search Results </TITLE>\n");
  whole = whole && Put(file, "<BODY><BR><BR>\n");
  whole = whole && Put(file, StringPrintf("<TABLE WIDTH=%c100%c%c CELLSPACING=%c5%c BORDER=%c2%c >", '"', '%', '"', '"', '"', '"', '"'));
  const SearchRun& run = searchRun;
  int32_t count = run.resultCount < run.capacity ? run.resultCount : run.capacity;
  for (int32_t i = 0; whole && run.results && i < count; ++i) {
    const ItemResult& r = run.results[i];
    char address[400];
    FormatItemAddress(address, sizeof address, r.itemNumber);
    whole = Put(file, StringPrintf("<TR>\n<TD>\n <A HREF=%c%s%c>", '"', address, '"')) &&
            Put(file, TitleText(r.title) + "</A>\n</TD>\n") &&
            Put(file, StringPrintf("<TD>$%f</TD><TD> Bids:%i</TD><TD> Seller:%i</TD></TR>\n",
                                   static_cast<double>(r.price), static_cast<int>(r.bids), static_cast<int>(r.feedback)));
  }
  whole = whole && Put(file, "</TABLE>\n</BODY>\n</HTML>");
  // The last bytes reach the disk at the flush, so a full disk may show only there. The flush
  // is checked on its own: not every C library's fclose reports a failed flush.
  whole = std::fflush(file) == 0 && whole;
  whole = std::fclose(file) == 0 && whole;
  if (!whole) {
    ShowError("Could not write the html file");
    return PAGE_CUT;
  }
  return PAGE_WRITTEN;
}
