// The site's clock and the ways its pages write times: dates, time left, day bounds.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>

// Times are seconds since 1970-01-01 00:00:00 on the site's own wall clock (no time zones).
using SiteTime = int64_t;

class SiteClock {
 public:
  // A clock frozen at the given moment.
  static SiteClock Frozen(SiteTime at);
  // The machine's local wall clock; `catalogShift` seconds are taken off every reading, so that a
  // catalog made earlier can be served as if it had been made now.
  static SiteClock Real(int64_t catalogShift = 0);

  SiteTime Now() const;
  // The catalog's times are shown moved by this many seconds (see Real).
  int64_t shift() const { return shift_; }
  bool frozen() const { return frozen_; }

 private:
  bool frozen_ = true;
  SiteTime at_ = 0;
  int64_t shift_ = 0;
};

// The local wall clock now, as a SiteTime.
SiteTime RealWallClock();
// The machine's offset of local time from UTC at `at`, in seconds.
int64_t LocalUtcOffset(std::time_t at);
// A SiteTime in its calendar fields (year, month, day, hour, minute, second, weekday).
std::tm BrokenDown(SiteTime t);

// "YYYY-MM-DD HH:MM:SS"; false when the text is not such a time.
bool ParseClockText(const std::string& text, SiteTime& out);
// "Mon-DD-YY HH:MM:SS" as the auction files write it (years 00..69 are 20xx).
bool ParseAuctionTime(const std::string& text, SiteTime& out);

SiteTime StartOfDay(SiteTime t);
// "mm/dd/yyyy HH:MM:SS"
std::string FormatPageDate(SiteTime t);
// "YYYY-MM-DD HH:MM:SS"
std::string FormatClockText(SiteTime t);
// yyyymmdd as a number.
int32_t DateNumber(SiteTime t);

// The time left as the item page writes it, e.g. "3 days, 4 hours +" or "Auction has ended.".
std::string FormatTimeLeft(SiteTime now, SiteTime ends);
// The minutes that the written time left stands for (0 for an ended auction).
int32_t WrittenMinutesLeft(SiteTime now, SiteTime ends);
// The site times around `now`, from `from` to `through`, at which FormatTimeLeft(t, ends) and
// whether the auction has ended are what they are at `now`: a page written at `now` from them
// holds unchanged over that span.
void TimeLeftSpan(SiteTime now, SiteTime ends, SiteTime& from, SiteTime& through);
