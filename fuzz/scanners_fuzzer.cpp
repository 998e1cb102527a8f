// Every scanner over any text from any cursor, checked against what each one promises.
// Input: mode byte, cursor (4 bytes), delimiter byte, token up to a NUL, then the text.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz_input.h"
#include "platform.h"
#include "scrape/scanners.h"

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool InDecimalRun(char c) { return IsDigit(c) || c == ',' || c == '.' || c == '-'; }

int32_t Start(int32_t cursor, int32_t length) {
  if (cursor < 0) return 0;
  return cursor > length ? length : cursor;
}

// The first match at or after the cursor that lies wholly inside [cursor, end), by brute force.
int NaiveFind(const std::string& token, const char* text, int32_t cursor, int32_t end, int32_t& at) {
  if (token.empty() || cursor < 0) return 0;
  for (int64_t q = cursor; q + static_cast<int64_t>(token.size()) <= end; ++q) {
    if (std::memcmp(text + q, token.data(), token.size()) == 0) {
      at = static_cast<int32_t>(q + static_cast<int64_t>(token.size()));
      return 1;
    }
  }
  return 0;
}

void CheckFindToken(const std::string& token, const char* text, int32_t length, int32_t cursor) {
  int32_t c = cursor;
  int found = FindToken(token.c_str(), text, c);
  int32_t at = cursor;
  int expected = NaiveFind(token, text, cursor, length, at);
  FUZZ_CHECK(found == expected);
  FUZZ_CHECK(c == (found ? at : cursor));
}

void CheckReadInteger(const char* text, int32_t length, int32_t cursor) {
  int32_t c = cursor;
  int32_t value = ReadInteger(text, c);
  int32_t s = Start(cursor, length);
  int32_t e = s;
  while (e < length && IsDigit(text[e])) ++e;
  if (e == s) {
    FUZZ_CHECK(value == 0);
    FUZZ_CHECK(c == cursor);
    return;
  }
  FUZZ_CHECK(c == e);
  // Up to nine digits the value is exactly the run's decimal value.
  if (e - s <= 9) FUZZ_CHECK(value == std::atoi(std::string(text + s, text + e).c_str()));
}

void CheckReadDecimal(const char* text, int32_t length, int32_t cursor) {
  int32_t c = cursor;
  double value = ReadDecimal(text, c);
  int32_t s = Start(cursor, length);
  int32_t e = s;
  int digits = 0, points = 0, others = 0;
  for (; e < length && InDecimalRun(text[e]); ++e) {
    if (IsDigit(text[e])) ++digits;
    else if (text[e] == '.') ++points;
    else ++others;
  }
  if (e == s) {
    FUZZ_CHECK(value == 0.0);
    FUZZ_CHECK(c == cursor);
    return;
  }
  FUZZ_CHECK(c == e);
  if (digits == 0) FUZZ_CHECK(value == 0.0);
  // A plain number of up to ten digits with at most one point is the double nearest to it.
  if (others == 0 && points <= 1 && digits <= 10 && e - s <= 16) {
    FUZZ_CHECK(value == std::strtod(std::string(text + s, text + e).c_str(), nullptr));
  }
}

void CheckReadDuration(const char* text, int32_t length, int32_t cursor) {
  int32_t c = cursor;
  (void)ReadDuration(text, c);
  // Two numbers, two steps of one, and at most 8 + 8 skipped bytes.
  int64_t s = Start(cursor, length);
  FUZZ_CHECK(static_cast<int64_t>(c) >= cursor);
  FUZZ_CHECK(static_cast<int64_t>(c) <= std::max<int64_t>(cursor, s) + (length - s) + 18);
}

void CheckCaptureUntil(const char* text, int32_t length, int32_t cursor, char delimiter) {
  int32_t c = cursor;
  char* captured = CaptureUntil(text, c, delimiter);
  FUZZ_CHECK(captured != nullptr);
  int32_t s = Start(cursor, length);
  const char* hit = delimiter ? static_cast<const char*>(std::memchr(text + s, delimiter, length - s)) : nullptr;
  int32_t stop = hit ? static_cast<int32_t>(hit - text) : length;
  size_t n = std::strlen(captured);
  FUZZ_CHECK(n == static_cast<size_t>(stop - s));
  FUZZ_CHECK(std::memcmp(captured, text + s, n) == 0);
  int32_t after = (hit || delimiter == '\0') ? stop + 1 : stop;
  FUZZ_CHECK(c == (after > cursor ? after : cursor));
  GlobalFree(captured);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzInput in(data, size);
  uint8_t mode = in.Byte();
  int32_t raw = in.Int32();
  char delimiter = static_cast<char>(in.Byte());
  std::string token = in.CString();
  std::vector<char> block = in.RestAsText();
  const char* text = block.data();
  int32_t length = static_cast<int32_t>(block.size() - 1);
  int32_t cursor = PickCursor(mode, raw, length);

  CheckFindToken(token, text, length, cursor);
  CheckReadInteger(text, length, cursor);
  CheckReadDecimal(text, length, cursor);
  CheckReadDuration(text, length, cursor);
  CheckCaptureUntil(text, length, cursor, delimiter);
  return 0;
}
