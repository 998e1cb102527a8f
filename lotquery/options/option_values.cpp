// Checks of option values: dates, whole numbers, prices and seconds, refused with a reason.
#include "options/option_values.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#include "engine.h"

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// An empty string counts as no number, so a missing date part or digit group is refused along with
// signs, blanks and letters. The strtoll and atoi calls below get digits and nothing else.
bool AllDigits(const std::string& s) {
  if (s.empty()) return false;
  for (char c : s)
    if (!IsDigit(c)) return false;
  return true;
}

// Empty parts are kept, so n separators give n + 1 parts: "1//2001" splits into "1", "" and
// "2001". ReadDateValue counts the parts to tell one form from the other.
std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    size_t at = text.find(separator, start);
    parts.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) return parts;
    start = at + 1;
  }
}

int DaysInMonth(int year, int month) {
  // The month must be 1 to 12, as it indexes DAYS. 2000 is a leap year, being divisible by 400;
  // 1900 is not.
  static const int DAYS[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : DAYS[month - 1];
}

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

}  // namespace

bool ReadWholeNumber(const std::string& text, int64_t least, int64_t most, int64_t& value) {
  // Eighteen digits fit an int64_t, so strtoll cannot overflow; leading zeros count towards the
  // eighteen. On a refusal value keeps what it held.
  if (!AllDigits(text) || text.size() > 18) return false;
  int64_t v = std::strtoll(text.c_str(), nullptr, 10);
  if (v < least || v > most) return false;
  value = v;
  return true;
}

bool ReadDateValue(const std::string& text, int32_t& value, std::string& problem) {
  const std::string expected = "write the date as M/D/YYYY or YYYY-MM-DD, not " + Quoted(text);
  std::string yearText, monthText, dayText;
  std::vector<std::string> slashed = Split(text, '/');
  std::vector<std::string> dashed = Split(text, '-');
  if (slashed.size() == 3) {
    monthText = slashed[0], dayText = slashed[1], yearText = slashed[2];
  } else if (dashed.size() == 3 && dashed[2].size() <= 2) {
    yearText = dashed[0], monthText = dashed[1], dayText = dashed[2];
  } else {
    problem = expected;
    return false;
  }
  // The two-digit caps on month and day, with the four-digit rule for the year below, keep atoi
  // within an int.
  if (!AllDigits(yearText) || !AllDigits(monthText) || !AllDigits(dayText) || monthText.size() > 2 ||
      dayText.size() > 2) {
    problem = expected;
    return false;
  }
  // Tested after the digits, so 3/4/01 is told about its year rather than about the form.
  if (yearText.size() != 4) {
    problem = "write the year of " + Quoted(text) + " with four digits (2001, not 01)";
    return false;
  }
  int year = std::atoi(yearText.c_str()), month = std::atoi(monthText.c_str()), day = std::atoi(dayText.c_str());
  // The month is tested before DaysInMonth indexes its table with it.
  if (year < 1 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month)) {
    problem = Quoted(text) + " is not a date of the calendar";
    return false;
  }
  // 25 December 2001 becomes 20010000 + 1200 + 25 = 20011225, so comparing two values as numbers
  // compares the dates.
  value = year * 10000 + month * 100 + day;
  return true;
}

bool IsPlainDecimal(const std::string& text) {
  size_t point = text.find('.');
  std::string whole = text.substr(0, point);
  std::string fraction = point == std::string::npos ? "" : text.substr(point + 1);
  // "25." and ".5" pass, a lone point does not. A second point ends up in the fraction and fails
  // AllDigits.
  if (whole.empty() && fraction.empty()) return false;
  if (!fraction.empty() && !AllDigits(fraction)) return false;
  if (whole.empty()) return true;
  if (whole.find(',') == std::string::npos) return AllDigits(whole);
  // 1,234,567: one to three digits, then groups of three.
  std::vector<std::string> groups = Split(whole, ',');
  // 1,234 passes; 12,34 fails on its last group, and ,123 on its empty first one.
  if (!AllDigits(groups[0]) || groups[0].size() > 3) return false;
  for (size_t i = 1; i < groups.size(); ++i)
    if (!AllDigits(groups[i]) || groups[i].size() != 3) return false;
  return true;
}

bool ReadPriceValue(const std::string& text, double& value, std::string& problem) {
  if (text.empty()) {  // an emptied price field: the ceiling goes off
    value = 0;
    return true;
  }
  if (!IsPlainDecimal(text)) {
    problem = "--max-price takes a plain decimal number such as 25 or 1,234.50, not " + Quoted(text);
    return false;
  }
  int32_t cursor = 0;
  double read = ReadDecimal(text.c_str(), cursor);
  // strtod would stop at a comma, so 1,234.50 is compared as 1234.50.
  std::string digits;
  for (char c : text)
    if (c != ',') digits += c;
  double exact = std::strtod(digits.c_str(), nullptr);
  // The window program's reading keeps ten digits or so; a longer price would be read as another.
  if (!std::isfinite(read) || std::fabs(read - exact) > 1e-9 * std::fabs(exact) + 1e-9) {
    problem = "--max-price " + text + " has more digits than a price can hold";
    return false;
  }
  value = read;
  return true;
}

bool ReadSecondsValue(const std::string& text, double& seconds, std::string& problem) {
  // -1 stands for text that is no plain decimal or has a comma, so the range test refuses it with
  // the same message as 0 or 86401.
  double v = IsPlainDecimal(text) && text.find(',') == std::string::npos ? std::strtod(text.c_str(), nullptr) : -1;
  if (!(v > 0 && v <= 86400)) {
    problem = "--timeout takes seconds above 0 and at most 86400, not " + Quoted(text);
    return false;
  }
  seconds = v;
  return true;
}
