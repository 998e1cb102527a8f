// The site's pages, written from the catalog in the style of the auction site of 2001.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "catalog/catalog_queries.h"

struct Page {
  int status = 200;  // 200, 404, or 503 when the catalog could not answer
  std::string body;
  const char* contentType = "text/html; charset=windows-1252";
  // The site times over which these bytes stay what a fresh writing would give; a page that
  // leaves them as they are (from after through) holds for the moment it was written only.
  SiteTime validFrom = 1, validThrough = 0;
};

class PageCacheView;

// What each page needs: the catalog's statements and the site's "now" for this request.
struct PageContext {
  CatalogQueries& queries;
  SiteTime now;
  int64_t shift = 0;  // added to the catalog's times where a page writes a date
  PageCacheView* cache = nullptr;  // item pages written earlier, if the server keeps them
};

// Listing pages hold this many items.
const int LISTING_PAGE_SIZE = 50;
// A keyword result page holds at most this many items.
const int RESULTS_PAGE_LIMIT = 100;
// Listing pages past this one are not pages of the site (no catalog holds that many items).
const int64_t MAX_LISTING_PAGE = int64_t{1} << 40;

Page ItemPage(PageContext& context, int64_t itemId);
// The 404 page for an item that is not in the catalog, or an item "number" that is none.
Page UnknownItemPage(const std::string& asked);
Page ResultsPage(PageContext& context, const KeywordQuery& query, const std::string& queryText);
Page ListingPage(PageContext& context, ListingKind kind, int64_t category, int64_t page);
Page HomePage(PageContext& context);
Page NotFoundPage(const std::string& what);

// The pages an item page links to: the seller's feedback, the seller's other auctions, the bid
// history, the answer to the bid form; and the spacer image of the page frame.
Page FeedbackPage(PageContext& context, const std::string& seller);
Page SellerItemsPage(PageContext& context, const std::string& seller);
Page BidHistoryPage(PageContext& context, int64_t itemId);
Page BiddingNotOfferedPage(int64_t itemId);
Page SpacerImage();
// The catalog could not answer (too slow, busy or damaged): a 503 page.
Page UnavailablePage(bool timedOut);
