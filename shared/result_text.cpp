// Result cell texts shared by the result lists and the command-line table.
#include "result_text.h"

#include <cstdio>

void FormatPrice(char* out, size_t size, float price) {
  std::snprintf(out, size, "$%.2f", static_cast<double>(price));
}

void FormatTimeLeft(char* out, size_t size, int32_t minutesLeft) {
  int32_t days = minutesLeft / 1440;
  int32_t hours = (minutesLeft % 1440) / 60;
  int32_t minutes = (minutesLeft % 1440) % 60;
  if (days > 0) {
    std::snprintf(out, size, "%u d %u h %u min", static_cast<unsigned>(days), static_cast<unsigned>(hours),
                  static_cast<unsigned>(minutes));
  } else if (hours > 0) {
    std::snprintf(out, size, "%u h %u min", static_cast<unsigned>(hours), static_cast<unsigned>(minutes));
  } else if (minutes > 0) {
    std::snprintf(out, size, "%u min", static_cast<unsigned>(minutes));
  } else {
    std::snprintf(out, size, "Ended");
  }
}

void FormatEndDate(char* out, size_t size, int32_t endDate) {
  int32_t year = endDate / 10000;
  int32_t month = (endDate % 10000) / 100;
  int32_t day = endDate % 100;
  std::snprintf(out, size, "%u/%u/%u", static_cast<unsigned>(month), static_cast<unsigned>(day),
                static_cast<unsigned>(year));
}
