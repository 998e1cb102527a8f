// Engine set-up and the settings rules as the engine is to offer them (engine_setup.h and
// setting_rules.h); kept here until they land in engine/search.
#pragma once

#include <cstdint>

#include "search/flavour.h"

int StartEngine(Flavour flavour);
void StopEngine();
void ApplyMaxPrice(double value);
void ApplyMinFeedback(int32_t value);
void ApplyMaxMinutes(int32_t value);
void ApplyDateFrom(int32_t value);
void ApplyDateTo(int32_t value);
void ApplyMaxHits(int32_t value);
void ApplyTitleOnly(bool titleOnly);
