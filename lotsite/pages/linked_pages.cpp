// The pages that item pages link to besides the listings (feedback, the seller's auctions, bid
// history, the bid form's answer), the spacer image, and the page for a catalog that cannot answer.
#include "pages/pages.h"

#include "pages/html.h"

namespace {

// The smallest transparent GIF: 1 x 1 pixel.
const unsigned char SPACER_GIF[] = {0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x01, 0x00, 0x01, 0x00, 0x80, 0x00,
                                    0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0x21, 0xF9, 0x04, 0x01, 0x00,
                                    0x00, 0x00, 0x00, 0x2C, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00,
                                    0x00, 0x02, 0x02, 0x44, 0x01, 0x00, 0x3B};

// The html goes out as it stands, so callers put a seller's name or an item title through Escaped
// first. Escaping here instead would destroy the tags and links they pass in.
void AppendParagraph(std::string& out, const std::string& html) {
  out += "<p><font face=\"Arial\" size=2>" + html + "</font></p>\n";
}

std::string Escaped(const std::string& text) {
  std::string out;
  AppendText(out, text);
  return out;
}

// The text is inserted unescaped, so a title must come through Escaped. The "&" is written as
// "&amp;", unlike in the hit table of the results and listing pages, so these links do not contain
// the "Item&item=" that the client collects.
std::string ItemLink(int64_t itemId, const std::string& text) {
  return "<a href=\"/aw-cgi/eBayISAPI.dll?ViewItem&amp;item=" + std::to_string(itemId) + "\">" + text + "</a>";
}

}  // namespace

Page FeedbackPage(PageContext& context, const std::string& seller) {
  int32_t rating = 0;
  // A false answer gives the 404 page. If the cause was a failed query rather than an unknown
  // seller, Route drops that page afterwards and sends the 503 page.
  if (!context.queries.SellerRating(seller, rating)) return NotFoundPage("for the seller " + seller);
  Page page;
  AppendPageTop(page.body, "lotsite feedback: " + seller);
  AppendParagraph(page.body, "Feedback rating of <b>" + Escaped(seller) + "</b>: (" + std::to_string(rating) + ")");
  AppendParagraph(page.body, "Single comments are not kept on this site. <a href=\"/aw-cgi/eBayISAPI.dll?"
                             "ViewListedItems&amp;userid=" + UrlEncode(seller) + "\">Auctions of this seller</a>");
  AppendPageBottom(page.body);
  return page;
}

Page SellerItemsPage(PageContext& context, const std::string& seller) {
  int32_t rating = 0;
  if (!context.queries.SellerRating(seller, rating)) return NotFoundPage("for the seller " + seller);
  std::vector<ListEntry> items = context.queries.SellerItems(seller, context.now, 0, RESULTS_PAGE_LIMIT);
  Page page;
  std::string& out = page.body;
  AppendPageTop(out, "lotsite: auctions of " + seller);
  // The count is of the rows fetched, not of all the seller has. At the limit the rows alone
  // cannot tell whether more exist, so 100 rows read "100 items, the first shown" while 99 read
  // just "99 items".
  AppendParagraph(out, "Running auctions of <b>" + Escaped(seller) + "</b> (" + std::to_string(rating) + "): " +
                           CountOf(static_cast<int64_t>(items.size()), "item", "items") +
                           (items.size() == static_cast<size_t>(RESULTS_PAGE_LIMIT) ? ", the first shown" : ""));
  out += "<table border=0 cellpadding=3 cellspacing=0 width=\"100%\">\n";
  for (const ListEntry& item : items) {
    out += "<tr><td><font face=\"Arial\" size=2>" + ItemLink(item.id, Escaped(item.title)) +
           "</font></td><td align=right><font face=\"Arial\" size=2>$" + FormatDollars(item.priceCents) +
           "</font></td><td align=right><font face=\"Arial\" size=2>" + FormatTimeLeft(context.now, item.ends) +
           "</font></td></tr>\n";
  }
  out += "</table>\n";
  AppendPageBottom(out);
  return page;
}

Page BidHistoryPage(PageContext& context, int64_t itemId) {
  CatalogItem item;
  // Numbers of zero or less are turned away without a query. The trail pointer is null because
  // this page shows no category path, unlike ItemPage, which passes a vector to be filled.
  if (itemId <= 0 || !context.queries.Item(itemId, item, nullptr)) return UnknownItemPage("#" + std::to_string(itemId));
  Page page;
  AppendPageTop(page.body, "lotsite bid history: item " + std::to_string(itemId));
  AppendParagraph(page.body, "Bid history of " + ItemLink(itemId, Escaped(item.title)) + ": " +
                                 CountOf(item.bids, "bid", "bids") + ", currently $" + FormatDollars(item.priceCents) +
                                 ", first bid $" + FormatDollars(item.firstBidCents) + ".");
  AppendParagraph(page.body, "The bidders and the times of their bids are not kept on this site.");
  AppendPageBottom(page.body);
  return page;
}

// Needs no context because nothing is looked up: a positive itemId only has the form of a number
// and may not be in the catalog. RouteIsapi passes 0 when the request held no usable number, and
// the link back is then left out.
Page BiddingNotOfferedPage(int64_t itemId) {
  Page page;
  AppendPageTop(page.body, "lotsite: bidding");
  AppendParagraph(page.body, "Bidding is not offered on this site: it shows auctions, it does not run them.");
  if (itemId > 0) AppendParagraph(page.body, ItemLink(itemId, "Back to item #" + std::to_string(itemId)));
  AppendPageBottom(page.body);
  return page;
}

Page SpacerImage() {
  Page page;
  // The length is given explicitly because the image contains zero bytes, at which a plain C
  // string assignment would stop.
  page.body.assign(reinterpret_cast<const char*>(SPACER_GIF), sizeof SPACER_GIF);
  page.contentType = "image/gif";
  return page;
}

// Takes no context and runs no query, so it can still be written once the catalog has failed.
// Route calls it after a page has been written and returns it in place of that page.
Page UnavailablePage(bool timedOut) {
  Page page;
  page.status = 503;
  AppendPageTop(page.body, "lotsite: try again later");
  AppendParagraph(page.body, timedOut ? "This search took too long and was stopped. Try fewer or other words."
                                      : "The catalog cannot answer at the moment. Try again in a little while.");
  AppendPageBottom(page.body);
  return page;
}
