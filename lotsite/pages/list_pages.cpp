// Keyword result pages and category listing pages: one item link per hit, nothing else that
// holds "Item&item=", so that the client collects exactly the hits.
#include "pages/pages.h"

#include "pages/html.h"
#include "category_file_names.h"
#include "listing_kinds.h"

namespace {

// firstNumber is the 1-based place of the first hit in the whole result, so numbering runs on from
// page to page: the second listing page starts at 51. With no hits the heading row still appears,
// followed by a "No items here." line.
void AppendHits(std::string& out, const std::vector<ListEntry>& hits, SiteTime now, int64_t firstNumber) {
  out +=
      "<table border=0 cellpadding=3 cellspacing=0 width=\"100%\">\n"
      "<tr bgcolor=\"#CCCCFF\"><td><font face=\"Arial\" size=2>Item</font></td>"
      "<td align=right><font face=\"Arial\" size=2>Price</font></td>"
      "<td align=center><font face=\"Arial\" size=2>Bids</font></td>"
      "<td align=right><font face=\"Arial\" size=2>Time left</font></td></tr>\n";
  int64_t number = firstNumber;
  for (const ListEntry& hit : hits) {
    out += number % 2 == 0 ? "<tr bgcolor=\"#EFEFEF\">" : "<tr>";
    // The "&" is left bare on purpose: "Item&item=" is the text by which the client finds hits, so
    // writing "&amp;" here, as other links do, would hide every hit from it.
    out += "<td><font face=\"Arial\" size=2>" + std::to_string(number) +
           ". <a href=\"/aw-cgi/eBayISAPI.dll?ViewItem&item=" + std::to_string(hit.id) + "\">";
    AppendText(out, hit.title);
    // Zero bids show as a dash; the explicit std::string gives both branches of the conditional
    // one type.
    out += "</a></font></td><td align=right><font face=\"Arial\" size=2><b>$" + FormatDollars(hit.priceCents) +
           "</b></font></td><td align=center><font face=\"Arial\" size=2>" +
           (hit.bids > 0 ? std::to_string(hit.bids) : std::string("-")) +
           "</font></td><td align=right><font face=\"Arial\" size=2>" + FormatTimeLeft(now, hit.ends) +
           "</font></td></tr>\n";
    ++number;
  }
  out += "</table>\n";
  if (hits.empty()) out += "<p><font face=\"Arial\" size=2>No items here.</font></p>\n";
}

// Each link keeps the listing kind being viewed and starts at page 1. Only the last name of a
// category's path is shown, so that path must not be empty. With no categories nothing is written,
// not even an empty paragraph.
void AppendCategoryLinks(std::string& out, const std::vector<CategoryEntry>& categories, ListingKind kind) {
  if (categories.empty()) return;
  out += "<p><font face=\"Arial\" size=2>";
  for (size_t i = 0; i < categories.size(); ++i) {
    if (i > 0) out += " | ";
    out += "<a href=\"" + ListingPath(kind, categories[i].id, 1) + "\">";
    AppendText(out, categories[i].path.back());
    out += "</a>";
  }
  out += "</font></p>\n";
}

}  // namespace

Page ResultsPage(PageContext& context, const KeywordQuery& query, const std::string& queryText) {
  Page page;
  // One hit more than the page shows tells whether a next page has any.
  std::vector<ListEntry> hits;
  // A count of 0 comes from KeywordQueryFrom when skip has reached the cap on returned records. No
  // query is run then, and the page shows an empty table.
  if (query.count > 0) {
    KeywordQuery probe = query;
    probe.count = query.count + 1;
    hits = context.queries.Keyword(probe, context.now);
  }
  // With a count of 50 the probe asks for 51: if 51 come back, more is true and the extra hit is
  // cut off before anything is written; 50 or fewer mean this is the last page.
  bool more = static_cast<int64_t>(hits.size()) > query.count;
  if (more) hits.resize(static_cast<size_t>(query.count));
  // The requested cap ends the paging even when the probe found another hit: with a cap of 100,
  // offset 50 and count 50, 50 + 50 reaches 100 and no next link is written. A negative
  // returnedCap means no cap.
  if (query.returnedCap >= 0 && query.offset + query.count >= query.returnedCap) more = false;
  std::string& out = page.body;
  AppendPageTop(out, "lotsite search: " + queryText);
  AppendSearchForm(out, queryText);
  out += "<p><font face=\"Arial\" size=2>Items matching <i>";
  AppendText(out, queryText);
  out += "</i>";
  // Offset 50 with 30 hits reads "51 to 80". Without hits the range would run backwards, so it is
  // left out.
  if (!hits.empty()) {
    out += ", " + std::to_string(query.offset + 1) + " to " + std::to_string(query.offset + hits.size()) +
           ", ending soonest first";
  }
  out += "</font></p>\n";
  if (query.onlySymbols) {
    out += "<p><font face=\"Arial\" size=2>Your search holds no word to look for (only symbols), so it is "
           "taken as an empty search: every running auction is shown.</font></p>\n";
  }
  if (query.wordsLeftOut > 0) {
    out += "<p><font face=\"Arial\" size=2>Only the first " + std::to_string(MAX_QUERY_WORDS) +
           " words were looked for; " + CountOf(query.wordsLeftOut, "word", "words") + " left out.</font></p>\n";
  }
  AppendHits(out, hits, context.now, query.offset + 1);
  if (more) {
    out += "<p><font face=\"Arial\" size=2><a href=\"/cgi-bin/texis/ebay/results.html?query=" + UrlEncode(queryText) +
           "&amp;category2=" + std::to_string(query.category) + "&amp;titleonly=" + (query.titleOnly ? "y" : "n") +
           "&amp;maxRecordsPerPage=" + std::to_string(query.count) +
           "&amp;skip=" + std::to_string(query.offset + query.count) + "\">next page</a></font></p>\n";
  }
  AppendPageBottom(out);
  return page;
}

Page ListingPage(PageContext& context, ListingKind kind, int64_t category, int64_t pageNumber) {
  // The upper bound also protects the multiplication below: 18-digit page numbers get past the
  // router, and times 50 the largest would overflow 64 bits, while 2^40 times 50 fits easily.
  if (pageNumber < 1 || pageNumber > MAX_LISTING_PAGE) return NotFoundPage("page " + std::to_string(pageNumber));
  Page page;
  CategoryEntry entry;
  // Category 0 stands for all categories and is not looked up, so entry stays empty for it. An
  // unknown category is no 404: it gets a page named "Unknown" with no hits and no category links.
  bool known = category == 0 || context.queries.Category(category, entry);
  std::vector<ListEntry> hits;
  int64_t first = (pageNumber - 1) * LISTING_PAGE_SIZE;
  // One row more than a page holds is asked for, to learn whether a next page exists. Page 3
  // starts at row 100 and asks for 51; the 51st is dropped below.
  if (known) hits = context.queries.Listing(kind, category, first, LISTING_PAGE_SIZE + 1, context.now);
  bool more = hits.size() > static_cast<size_t>(LISTING_PAGE_SIZE);
  if (more) hits.resize(LISTING_PAGE_SIZE);
  std::string name = category == 0 ? std::string("All Categories") : known ? CategoryFileName(entry.path) : "Unknown";
  std::string& out = page.body;
  AppendPageTop(out, std::string("lotsite listings: ") + ListingKindTitle(kind) + " - " + name);
  out += "<p><font face=\"Arial\" size=4>" + std::string(ListingKindTitle(kind)) + ": ";
  // The heading shows only the category's last name, whereas the title uses the name built from
  // its whole path. The test for a known, nonzero category keeps back() from being called on the
  // empty path of an unfilled entry.
  AppendText(out, known && category != 0 ? entry.path.back() : name);
  out += "</font><br><font face=\"Arial\" size=2>Page " + std::to_string(pageNumber) + "</font></p>\n";
  if (known) AppendCategoryLinks(out, context.queries.Categories(category), kind);
  AppendHits(out, hits, context.now, first + 1);
  out += "<p><font face=\"Arial\" size=2>";
  if (pageNumber > 1) out += "<a href=\"" + ListingPath(kind, category, pageNumber - 1) + "\">previous page</a> ";
  if (more) out += "<a href=\"" + ListingPath(kind, category, pageNumber + 1) + "\">next page</a>";
  out += "</font></p>\n";
  AppendPageBottom(out);
  return page;
}

Page HomePage(PageContext& context) {
  Page page;
  std::string& out = page.body;
  AppendPageTop(out, "lotsite: your personal trading community");
  out += "<center><p><font face=\"Arial\" size=4>Welcome to lotsite!</font></p>\n";
  AppendSearchForm(out, "");
  out += "</center>\n<table border=0 cellpadding=4 width=\"100%\"><tr><td valign=top width=\"50%\">"
         "<font face=\"Arial\" size=3>Categories</font><br><font face=\"Arial\" size=2>\n";
  for (const CategoryEntry& c : context.queries.Categories(0)) {
    out += "<a href=\"" + ListingPath(ListingKind::ALL, c.id, 1) + "\">";
    AppendText(out, c.path.back());
    out += "</a><br>\n";
  }
  out += "</font></td><td valign=top><font face=\"Arial\" size=3>Listings</font><br><font face=\"Arial\" size=2>\n";
  // The cast relies on the listing kinds being numbered from 0 without gaps up to
  // LISTING_KIND_COUNT; a kind numbered outside that range would get no link here.
  for (int i = 0; i < LISTING_KIND_COUNT; ++i) {
    ListingKind kind = static_cast<ListingKind>(i);
    out += "<a href=\"" + ListingPath(kind, 0, 1) + "\">" + ListingKindTitle(kind) + "</a><br>\n";
  }
  out += "</font></td></tr></table>\n";
  AppendPageBottom(out);
  return page;
}

// The text completes the sentence "There is no page ... on this site." Callers pass it raw, often
// straight from the request, and it is escaped here.
Page NotFoundPage(const std::string& what) {
  Page page;
  page.status = 404;
  AppendPageTop(page.body, "lotsite: page not found");
  page.body += "<p><font face=\"Arial\" size=3>There is no page ";
  AppendText(page.body, what);
  page.body += " on this site.</font></p>\n<p><font face=\"Arial\" size=2><a href=\"/\">Go to the home page</a>"
               "</font></p>\n";
  AppendPageBottom(page.body);
  return page;
}
