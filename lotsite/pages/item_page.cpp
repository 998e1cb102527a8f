// The item page. Everything the client reads stands early on the page and in its order: the
// title as the first bold text, then "<b>$" and the price, "# of bids" and the count in bold,
// "Time left" and the time in bold, "Ends" and a font tag ending "=2>" before the date, then
// "Seller", a "Feedback" link and ">(" before the rating. Text from sellers (categories, the
// title) comes only before the title's bold tag or is passed over by the client's capture, and
// the location and description come after the rating, so no such text can mislead the walk.
#include "pages/pages.h"

#include "pages/html.h"

namespace {

void AppendTrail(std::string& out, const std::vector<CategoryEntry>& trail) {
  out += "<table border=0 cellpadding=0 cellspacing=0 width=\"100%\"><tr><td><font face=\"Arial\" size=2>";
  for (size_t i = 0; i < trail.size(); ++i) {
    if (i > 0) out += " &gt; ";
    out += "<a href=\"" + ListingPath(ListingKind::ALL, trail[i].id, 1) + "\">";
    AppendText(out, trail[i].path.back());
    out += "</a>";
  }
  out += "</font></td></tr></table>\n";
}

void AppendRow(std::string& out, const char* label, const std::string& valueHtml) {
  out += "<tr><td width=\"25%\"><font face=\"Arial\" size=2>";
  out += label;
  out += "</font></td><td><font face=\"Arial\" size=2>";
  out += valueHtml;
  out += "</font></td></tr>\n";
}

std::string Escaped(const std::string& text) {
  std::string out;
  AppendText(out, text);
  return out;
}

std::string Attribute(const std::string& text) {
  std::string out;
  AppendAttribute(out, text);
  return out;
}

void AppendFacts(std::string& out, const CatalogItem& item, SiteTime now, int64_t shift) {
  out += "<table border=0 cellpadding=2 cellspacing=0 width=\"100%\">\n";
  AppendRow(out, "Currently", "<b>$" + FormatDollars(item.priceCents) + "</b>");
  AppendRow(out, "First bid", "$" + FormatDollars(item.firstBidCents));
  AppendRow(out, "Quantity", "1");
  AppendRow(out, "# of bids",
            "<b>" + std::to_string(item.bids) + "</b> <a href=\"/aw-cgi/eBayISAPI.dll?ViewBids&amp;item=" +
                std::to_string(item.id) + "\">bid history</a>");
  AppendRow(out, "Time left", "<b>" + FormatTimeLeft(now, item.ends) + "</b>");
  AppendRow(out, "Started", FormatPageDate(item.started + shift));
  // The client finds "Ends", then the first "=2>" after it, and reads the date right there.
  out += "<tr><td width=\"25%\"><font face=\"Arial\" size=2>Ends</font></td><td><font face=\"Arial\" size=2>" +
         FormatPageDate(item.ends + shift) + "</font></td></tr>\n";
  std::string user = Attribute(UrlEncode(item.seller));
  AppendRow(out, "Seller (Rating)",
            "<a href=\"/aw-cgi/eBayISAPI.dll?ViewListedItems&amp;userid=" + user + "\"><b>" + Escaped(item.seller) +
                "</b></a> <a href=\"/aw-cgi/eBayISAPI.dll?ViewFeedback&amp;userid=" + user + "\">(" +
                std::to_string(item.rating) + ")</a>");
  if (item.buyPriceCents >= 0) AppendRow(out, "Buy It Now", "$" + FormatDollars(item.buyPriceCents));
  AppendRow(out, "Location", Escaped(item.location));
  AppendRow(out, "Country", Escaped(item.country));
  out += "</table>\n";
}

void AppendDescription(std::string& out, const CatalogItem& item, bool ended) {
  out +=
      "<table border=1 cellpadding=3 cellspacing=0 width=\"100%\"><tr><td bgcolor=\"#99CCFF\" align=center>"
      "<font face=\"Arial\" size=3><b>Description</b></font></td></tr></table>\n<blockquote>";
  AppendText(out, item.description);
  out += "</blockquote>\n";
  if (ended) {
    out += "<p><font face=\"Arial\" size=2>Bidding is closed for this item.</font></p>\n";
    return;
  }
  out +=
      "<table border=1 cellpadding=3 cellspacing=0 width=\"100%\"><tr><td bgcolor=\"#99CCFF\" align=center>"
      "<font face=\"Arial\" size=3><b>Bidding</b></font></td></tr></table>\n"
      "<form method=GET action=\"/aw-cgi/eBayISAPI.dll\"><input type=hidden name=\"MfcISAPICommand\" "
      "value=\"MakeBid\"><input type=hidden name=\"item\" value=\"" + std::to_string(item.id) +
      "\"><font face=\"Arial\" size=2>Minimum bid: $" + FormatDollars(item.priceCents + (item.bids > 0 ? 100 : 0)) +
      " &nbsp; Your maximum bid: $<input type=text name=\"maxbid\" size=10> "
      "<input type=submit value=\"review bid\"></font></form>\n";
}

}  // namespace

Page UnknownItemPage(const std::string& asked) {
  Page page;
  page.status = 404;
  AppendPageTop(page.body, "lotsite: unknown item");
  page.body += "<p><font face=\"Arial\" size=3>The item you asked for (";
  AppendText(page.body, asked);
  page.body += ") is not on this site. It may have been removed, or the number may be mistyped.</font></p>\n";
  AppendPageBottom(page.body);
  return page;
}

Page ItemPage(PageContext& context, int64_t itemId) {
  CatalogItem item;
  std::vector<CategoryEntry> trail;
  Page page;
  if (itemId <= 0 || !context.queries.Item(itemId, item, &trail)) return UnknownItemPage("#" + std::to_string(itemId));
  std::string& out = page.body;
  out.reserve(4096 + item.description.size());
  AppendPageTop(out, "lotsite item " + std::to_string(item.id) + " - " + item.title);
  AppendTrail(out, trail);
  out +=
      "<table border=1 cellpadding=4 cellspacing=0 width=\"100%\"><tr><td bgcolor=\"#99CCFF\" align=center>"
      "<font face=\"Arial\" size=4><b>";
  AppendItemTitle(out, item.title);
  out += "</b></font><br><font face=\"Arial\" size=2>Item #" + std::to_string(item.id) + "</font></td></tr></table>\n";
  AppendFacts(out, item, context.now, context.shift);
  AppendDescription(out, item, item.ends <= context.now);
  AppendPageBottom(out);
  // The clock reaches this page only through the time left and whether bidding is closed.
  TimeLeftSpan(context.now, item.ends, page.validFrom, page.validThrough);
  return page;
}
