// The six text scanners, with the site's own digit arithmetic kept exactly.
#include "scrape/scanners.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "platform.h"

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Where a reader starts: the cursor, or the text's end when the cursor stands past it. Only the
// bytes before the cursor are looked at, so reading near the start of a long text stays cheap.
int32_t StartOf(const char* text, int32_t cursor) {
  if (cursor < 0) return 0;
  // memchr reads as if byte by byte and stops at the first NUL, as the loop it replaces did.
  const void* end = std::memchr(text, '\0', static_cast<size_t>(cursor));
  return end ? static_cast<int32_t>(static_cast<const char*>(end) - text) : cursor;
}

// The weight is a 32-bit signed integer multiplied by ten after each digit. Past ten digits it
// wraps (two's complement), and from the 32nd digit on it is 0; we wrap without overflow.
int32_t NextWeight(int32_t w) {
  return static_cast<int32_t>(static_cast<uint32_t>(w) * 10u);
}

// IEEE division without dividing by zero (x / 0 is inf or NaN, as the hardware gives it).
double Divide(double a, double b) {
  if (b != 0.0) return a / b;
  if (a == 0.0 || std::isnan(a)) return std::numeric_limits<double>::quiet_NaN();
  bool negative = std::signbit(a) != std::signbit(b);
  return negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
}

// 10^e; exact by repeated multiplication where doubles hold it exactly.
double PowerOfTen(int64_t e) {
  if (e >= 0 && e <= 22) {
    double p = 1.0;
    for (int64_t i = 0; i < e; ++i) p *= 10.0;
    return p;
  }
  if (e < 0 && e >= -22) return 1.0 / PowerOfTen(-e);
  return std::pow(10.0, static_cast<double>(e));
}

// The fraction is cut toward zero. A value beyond 32 bits keeps its low 32 bits; a value that
// is not finite or beyond 64 bits gives INT32_MIN, which is what the processor's conversion gives.
int32_t TruncateToInt32(double v) {
  if (std::isnan(v) || v >= 9223372036854775808.0 || v < -9223372036854775808.0) return INT32_MIN;
  int64_t t = static_cast<int64_t>(v);
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(t)));
}

// The first place at or after cursor where the whole token lies before end; the cursor moves past it.
int FindIn(const char* token, const char* text, int32_t& cursor, int32_t end) {
  size_t length = std::strlen(token);
  if (length == 0 || cursor < 0 || cursor >= end) return 0;
  if (length > static_cast<size_t>(end - cursor)) return 0;
  const char* p = text + cursor;
  const char* last = text + end - length;  // the last start that fits inside the range
  while (p <= last) {
    p = static_cast<const char*>(std::memchr(p, token[0], static_cast<size_t>(last - p) + 1));
    if (!p) return 0;
    if (std::memcmp(p, token, length) == 0) {
      cursor = static_cast<int32_t>(p - text) + static_cast<int32_t>(length);
      return 1;
    }
    ++p;
  }
  return 0;
}

}  // namespace

int FindToken(const char* token, const char* text, int32_t& cursor) {
  // The same answer as a search up to the text's end, without measuring the whole text first on
  // every call: a cursor inside the text, then strstr, which stops at the end.
  size_t length = std::strlen(token);
  if (length == 0 || cursor < 0 || StartOf(text, cursor) != cursor) return 0;
  const char* found = std::strstr(text + cursor, token);
  if (!found || static_cast<size_t>(found - text) + length > static_cast<size_t>(INT32_MAX)) return 0;
  cursor = static_cast<int32_t>(found - text + static_cast<ptrdiff_t>(length));
  return 1;
}

int FindTokenInBuffer(const char* token, const char* buffer, int32_t& cursor, int32_t end) {
  return FindIn(token, buffer, cursor, end);
}

int32_t ReadInteger(const char* text, int32_t& cursor) {
  int32_t start = StartOf(text, cursor);
  int32_t p = start;
  double sum = 0.0;
  int32_t w = 1;
  while (IsDigit(text[p])) {
    sum += Divide((text[p] - '0') * 1e10, static_cast<double>(w));
    w = NextWeight(w);
    ++p;
  }
  if (p == start) return 0;
  int64_t n = p - start;
  cursor = p;
  return TruncateToInt32(Divide(sum, PowerOfTen(11 - n)));
}

double ReadDecimal(const char* text, int32_t& cursor) {
  int32_t s = StartOf(text, cursor);
  int32_t e = s;
  double sum = 0.0;
  int32_t w = 1;
  int64_t separators = 0;
  int64_t point = -1;
  bool negative = false;
  for (;; ++e) {
    char c = text[e];
    if (IsDigit(c)) {
      sum += Divide((c - '0') * 1e15, static_cast<double>(w));
      w = NextWeight(w);
    } else if (c == ',') {
      ++separators;
    } else if (c == '-') {
      ++separators;
      negative = true;
    } else if (c == '.') {
      point = e;
    } else {
      break;
    }
  }
  if (e == s) return 0.0;
  int64_t exponent = 16 + static_cast<int64_t>(s) + separators - (point >= 0 ? point : e);
  // A zero sum stays zero: far behind a long run of points 10^E underflows to 0, and 0 / 0
  // would turn a run without digits into NaN.
  double value = sum == 0.0 ? 0.0 : Divide(sum, PowerOfTen(exponent));
  cursor = e;
  return negative ? -value : value;
}

void SkipBytes(int32_t& cursor, int32_t count) {
  cursor = cursor > INT32_MAX - count ? INT32_MAX : cursor + count;
}

int32_t ReadDuration(const char* text, int32_t& cursor) {
  // Products wrap in 32 bits, as the site's own arithmetic did, without overflow.
  auto times = [](int32_t a, uint32_t b) { return static_cast<int32_t>(static_cast<uint32_t>(a) * b); };
  auto plus = [](int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
  };

  int32_t a = ReadInteger(text, cursor);
  SkipBytes(cursor, 1);
  int32_t total = 0;
  switch (ByteAtCursor(text, cursor)) {
    case 'd': total = times(a, 1440); SkipBytes(cursor, 6); break;
    case 'h': total = times(a, 60); SkipBytes(cursor, 7); break;
    case 'm': total = a; SkipBytes(cursor, 8); break;
    default: break;
  }
  int32_t b = ReadInteger(text, cursor);
  SkipBytes(cursor, 1);
  switch (ByteAtCursor(text, cursor)) {
    case 'h': total = plus(total, times(b, 60)); SkipBytes(cursor, 7); break;
    case 'm': total = plus(total, b); SkipBytes(cursor, 8); break;
    default: break;
  }
  return total;
}

char* CaptureUntil(const char* text, int32_t& cursor, char delimiter) {
  int32_t start = StartOf(text, cursor);
  int32_t stop = start;  // without a delimiter the rest of the text is captured
  while (text[stop] != '\0' && text[stop] != delimiter) ++stop;
  bool found = text[stop] == delimiter;
  char* block = static_cast<char*>(GlobalAlloc(GPTR, static_cast<size_t>(stop - start) + 1));
  if (block) std::memcpy(block, text + start, static_cast<size_t>(stop - start));
  // Past the delimiter when there is one, else on the terminating NUL; never backwards.
  int32_t after = found ? stop + 1 : stop;
  if (after > cursor) cursor = after;
  return block;
}

char ByteAtCursor(const char* text, int32_t cursor) {
  int32_t start = StartOf(text, cursor);
  return start == cursor ? text[cursor] : '\0';
}
