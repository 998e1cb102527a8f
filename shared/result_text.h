// Result cells as the result lists write them: price, time left and end date.
#pragma once

#include <cstddef>
#include <cstdint>

// "$%.2f" of the price widened to a double.
void FormatPrice(char* out, size_t size, float price);
// "3 d 4 h 5 min", "4 h 5 min", "5 min", or "Ended" at 0 and below.
void FormatTimeLeft(char* out, size_t size, int32_t minutesLeft);
// Month first: "5/20/1999", or "5/20/99" for a date stored with a two-digit year.
void FormatEndDate(char* out, size_t size, int32_t endDate);
