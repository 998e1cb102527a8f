// The site's clock and its written forms of dates and time left.
#include "catalog/site_time.h"

#include <cstdio>
#include <cstring>
#include <ctime>

namespace {

// Converts between second counts and calendar fields, reads and writes their texts, and words the
// time an auction has left. Parsed fields pass through MakeTime, which checks them before Compose
// makes seconds of them; the formatters go the other way through BrokenDown. SiteClock gives
// either a fixed moment or the local wall clock less a shift. FormatTimeLeft, WrittenMinutesLeft
// and TimeLeftSpan each work out the whole minutes left themselves, so their rounding must stay
// the same.
const char* const MONTHS[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// month must be 1 to 12, as it indexes the table.
int DaysInMonth(int year, int month) {
  static const int DAYS[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : DAYS[month - 1];
}

// Days since 1970-01-01 of a date of the proleptic Gregorian calendar, and back: our own
// arithmetic, so that every system writes the same dates (the C library's conversions differ
// between systems and are not all thread-safe).
int64_t DaysFromCivil(int64_t year, int month, int day) {
  // Years are counted from March, so January and February belong to the year before and a leap day
  // comes last.
  year -= month <= 2;
  // Rounds down for negative years too: -1 falls in era -1, not 0.
  int64_t era = (year >= 0 ? year : year - 399) / 400;
  int64_t yearOfEra = year - era * 400;
  int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  // An era of 400 years has 146097 days. 1970-01-01 becomes year 1969, era 4, year of era 369, day
  // 306, which adds up to 719468 and so gives 0.
  return era * 146097 + dayOfEra - 719468;
}

void CivilFromDays(int64_t days, int64_t& year, int& month, int& day) {
  days += 719468;
  int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  int64_t dayOfEra = days - era * 146097;
  // Takes out the leap days counted so far, so that dividing by 365 does not run into the next
  // year early.
  int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  int64_t shifted = (5 * dayOfYear + 2) / 153;
  day = static_cast<int>(dayOfYear - (153 * shifted + 2) / 5 + 1);
  // Month 0 is March here, so 10 and 11 are January and February, for which the next line adds the
  // year back.
  month = static_cast<int>(shifted < 10 ? shifted + 3 : shifted - 9);
  year = yearOfEra + era * 400 + (month <= 2);
}

SiteTime Compose(int64_t year, int month, int day, int hour, int minute, int second) {
  return DaysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second;
}

// Only moments that exist: no February 30th, no hour 24, no leap seconds.
bool MakeTime(int year, int month, int day, int hour, int minute, int second, SiteTime& out) {
  // The month is tested before DaysInMonth uses it as an index. On false, out keeps its value.
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) || hour < 0 ||
      hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) {
    return false;
  }
  out = Compose(year, month, day, hour, minute, second);
  return true;
}

std::tm Broken(SiteTime t) { return BrokenDown(t); }

std::string Plural(int64_t n, const char* unit) {
  return std::to_string(n) + " " + unit;
}

}  // namespace

SiteClock SiteClock::Frozen(SiteTime at) {
  SiteClock clock;
  clock.frozen_ = true;
  clock.at_ = at;
  return clock;
}

SiteClock SiteClock::Real(int64_t catalogShift) {
  SiteClock clock;
  clock.frozen_ = false;
  clock.shift_ = catalogShift;
  return clock;
}

SiteTime SiteClock::Now() const { return frozen_ ? at_ : RealWallClock() - shift_; }

// Because local time is counted, the value jumps when the machine's offset changes, and can go
// backwards.
SiteTime RealWallClock() {
  std::time_t now = std::time(nullptr);
  return static_cast<SiteTime>(now) + LocalUtcOffset(now);
}

// Reads the local fields as if they were UTC and takes the difference: 14:00 local at 12:00 UTC
// gives 7200. If the conversion fails, the offset is 0.
int64_t LocalUtcOffset(std::time_t at) {
  std::tm local = {};
#ifdef _WIN32
  const std::tm* got = std::localtime(&at);  // the Windows C library keeps its result per thread
  if (got == nullptr) return 0;
  local = *got;
#else
  if (localtime_r(&at, &local) == nullptr) return 0;
#endif
  return Compose(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec) -
         static_cast<SiteTime>(at);
}

// tm_yday and tm_isdst stay 0.
std::tm BrokenDown(SiteTime t) {
  SiteTime day = StartOfDay(t);
  int64_t year;
  int month, mday;
  CivilFromDays(day / 86400, year, month, mday);
  // StartOfDay rounds down, so this is 0 to 86399 even before 1970.
  int64_t second = t - day;
  std::tm tm = {};
  tm.tm_year = static_cast<int>(year - 1900);
  tm.tm_mon = month - 1;
  tm.tm_mday = mday;
  tm.tm_hour = static_cast<int>(second / 3600);
  tm.tm_min = static_cast<int>(second / 60 % 60);
  tm.tm_sec = static_cast<int>(second % 60);
  // The second remainder keeps days before 1970 in range: day -5 gives -1, then 6, a Saturday.
  tm.tm_wday = static_cast<int>(((day / 86400 + 4) % 7 + 7) % 7);  // 1970-01-01 was a Thursday
  return tm;
}

bool ParseClockText(const std::string& text, SiteTime& out) {
  int y, mo, d, h, mi, s;
  char tail;
  // The extra %c catches trailing text: "2001-02-03 04:05:06x" converts seven fields and is
  // refused.
  if (std::sscanf(text.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%c", &y, &mo, &d, &h, &mi, &s, &tail) != 6) {
    return false;
  }
  return MakeTime(y, mo, d, h, mi, s, out);
}

bool ParseAuctionTime(const std::string& text, SiteTime& out) {
  char month[4] = {};
  int d, y, h, mi, s;
  // Text after the seconds is ignored here, so a time zone name may follow.
  if (std::sscanf(text.c_str(), "%3s-%2d-%2d %2d:%2d:%2d", month, &d, &y, &h, &mi, &s) != 6) return false;
  for (int m = 0; m < 12; ++m) {
    if (std::strcmp(month, MONTHS[m]) == 0) {
      return MakeTime(y < 70 ? 2000 + y : 1900 + y, m + 1, d, h, mi, s, out);
    }
  }
  return false;
}

SiteTime StartOfDay(SiteTime t) {
  SiteTime day = t / 86400;
  // Division rounds towards zero, so -1 would land on day 0; this moves it to the day starting at
  // -86400.
  if (t < 0 && t % 86400 != 0) --day;
  return day * 86400;
}

std::string FormatPageDate(SiteTime t) {
  std::tm tm = Broken(t);
  char text[40];
  std::snprintf(text, sizeof text, "%02d/%02d/%04d %02d:%02d:%02d", tm.tm_mon + 1, tm.tm_mday,
                tm.tm_year + 1900, tm.tm_hour, tm.tm_min, tm.tm_sec);
  return text;
}

std::string FormatClockText(SiteTime t) {
  std::tm tm = Broken(t);
  char text[40];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", tm.tm_year + 1900, tm.tm_mon + 1,
                tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
  return text;
}

// 3 December 2001 gives 20011203, so the numbers sort by date.
int32_t DateNumber(SiteTime t) {
  std::tm tm = Broken(t);
  return (tm.tm_year + 1900) * 10000 + (tm.tm_mon + 1) * 100 + tm.tm_mday;
}

// The two largest units, always plural (the client skips a fixed number of bytes after each
// unit word), truncated; the second unit is written even when it is 0.
std::string FormatTimeLeft(SiteTime now, SiteTime ends) {
  if (ends <= now) return "Auction has ended.";
  // 93784 seconds are 1563 minutes: 1 day, 2 hours and 3 minutes, written "1 days, 2 hours +".
  // Under a minute gives "0 mins +".
  int64_t minutes = (ends - now) / 60;
  int64_t days = minutes / 1440, hours = minutes / 60 % 24, mins = minutes % 60;
  if (days > 0) return Plural(days, "days") + ", " + Plural(hours, "hours") + " +";
  if (hours > 0) return Plural(hours, "hours") + ", " + Plural(mins, "mins") + " +";
  return Plural(mins, "mins") + " +";
}

int32_t WrittenMinutesLeft(SiteTime now, SiteTime ends) {
  if (ends <= now) return 0;
  int64_t minutes = (ends - now) / 60;
  int64_t days = minutes / 1440, hours = minutes / 60 % 24;
  // The minutes are dropped as in the written text: 1563 becomes 1560.
  if (days > 0) return static_cast<int32_t>(days * 1440 + hours * 60);
  return static_cast<int32_t>(minutes);
}

// The written time left changes when the whole minutes left, (ends - t) / 60, change.
void TimeLeftSpan(SiteTime now, SiteTime ends, SiteTime& from, SiteTime& through) {
  // An ended auction stays ended, so this span has no upper end.
  if (ends <= now) {
    from = ends;
    through = INT64_MAX;
    return;
  }
  int64_t minutes = (ends - now) / 60;
  // With ends 1000 and now 850, 2 whole minutes are left. They hold from 821 (179 s left) through
  // 880 (120 s left).
  from = ends - minutes * 60 - 59;
  // In the last minute the span stops one second early, because at ends itself the auction has
  // ended.
  through = minutes > 0 ? ends - minutes * 60 : ends - 1;
}
