// A control's value into searchSettings: one rule per setting, "> 0 turns the filter on".
#include "search/setting_rules.h"

#include "search/run_state.h"
#include "search/settings.h"

void ApplyMaxPrice(double value) {
  searchSettings.maxPrice = value;
  searchSettings.maxPriceOn = value > 0;  // false for NaN too
}

void ApplyMinFeedback(int32_t value) {
  searchSettings.minFeedback = value;
  searchSettings.minFeedbackOn = value > 0;
}

void ApplyMaxMinutes(int32_t value) {
  searchSettings.maxMinutes = value;
  searchSettings.maxMinutesOn = value > 0;
}

void ApplyDateFrom(int32_t value) {
  searchSettings.dateFrom = value;
  searchSettings.dateFromOn = value > 0;
}

void ApplyDateTo(int32_t value) {
  searchSettings.dateTo = value;
  searchSettings.dateToOn = value > 0;
}

void ApplyMaxHits(int32_t value) { ResizeRun(value); }

void ApplyTitleOnly(bool titlesOnly) { searchSettings.titleOnly = titlesOnly ? 'y' : 'n'; }
