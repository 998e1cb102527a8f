// The user's search parameters and filter switches, written by the front end.
#pragma once

#include <cstdint>

const int QUERY_MAX = 99;  // characters of keyword text kept

struct SearchSettings {
  // Keyword text as sent: at most 99 typed characters, blanks turned into "+", and the few
  // bytes that would cut or change the query written as %XX, so up to three bytes each.
  char query[3 * QUERY_MAX + 1];
  int32_t category;           // 0: no category chosen
  int32_t listingKind;        // ListingKind index 0..4
  double minPrice;
  double maxPrice;
  bool maxPriceOn;
  char titleOnly;             // 'y' titles only, 'n' titles and descriptions
  int32_t maxHits;
  int32_t dateFrom;           // year * 10000 + month * 100 + day
  bool dateFromOn;
  int32_t dateTo;
  bool dateToOn;
  int32_t maxMinutes;
  bool maxMinutesOn;
  int32_t minFeedback;
  bool minFeedbackOn;
};

// The one settings record of the process.
extern SearchSettings searchSettings;
