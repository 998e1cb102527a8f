// Formatting access log lines (common log format).
#include "http/access_log.h"

#include <cstdio>
#include <ctime>

namespace {

const char* const MONTHS[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

}  // namespace

std::string AccessLogLine(const std::string& peer, SiteTime localTime, int64_t utcOffset, const std::string& line,
                          int status, size_t bytes) {
  std::tm tm = BrokenDown(localTime);
  int64_t offsetMinutes = (utcOffset < 0 ? -utcOffset : utcOffset) / 60;
  char stamp[64];
  std::snprintf(stamp, sizeof stamp, "[%02d/%s/%04d:%02d:%02d:%02d %c%02d%02d]", tm.tm_mday, MONTHS[tm.tm_mon],
                tm.tm_year + 1900, tm.tm_hour, tm.tm_min, tm.tm_sec, utcOffset < 0 ? '-' : '+',
                static_cast<int>(offsetMinutes / 60), static_cast<int>(offsetMinutes % 60));
  std::string out = (peer.empty() ? std::string("-") : peer) + " - - " + stamp + " \"";
  for (unsigned char c : line) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20 || c >= 0x7F) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      out += hex;
    } else {
      out += static_cast<char>(c);
    }
  }
  out += "\" " + std::to_string(status) + " " + (bytes == 0 ? std::string("-") : std::to_string(bytes));
  return out;
}

int64_t WallClockOffset() { return LocalUtcOffset(std::time(nullptr)); }
