// The rules that turn a control's value into a setting and its switch, for every front end.
#pragma once

#include <cstdint>

// Each filter value is stored whatever it is; its switch is on exactly when the value is above 0.
void ApplyMaxPrice(double value);
void ApplyMinFeedback(int32_t value);
void ApplyMaxMinutes(int32_t value);
// Dates as year * 10000 + month * 100 + day.
void ApplyDateFrom(int32_t value);
void ApplyDateTo(int32_t value);
// The hit count goes through ResizeRun: 0 or less is stored and keeps the arrays.
void ApplyMaxHits(int32_t value);
// true searches titles only ('y'), false titles and descriptions ('n').
void ApplyTitleOnly(bool titlesOnly);
