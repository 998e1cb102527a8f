// Engine set-up and the settings rules until the engine offers them itself: a filter is on
// exactly when its value is above zero; the value is stored whatever it is.
#include "engine_pending.h"

#include "search/connection.h"
#include "search/run_state.h"
#include "search/settings.h"

int StartEngine(Flavour flavour) {
  UseFlavour(flavour);
  int networking = StartNetworking();
  SetDefaultSettings();
  InitRunState();
  return networking;
}

void StopEngine() { FreeRunState(); }

void ApplyMaxPrice(double value) {
  searchSettings.maxPriceOn = false;
  searchSettings.maxPrice = value;
  searchSettings.maxPriceOn = value > 0;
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

void ApplyTitleOnly(bool titleOnly) { searchSettings.titleOnly = titleOnly ? 'y' : 'n'; }
