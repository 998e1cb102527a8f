// FindTokenInBuffer over buffers that hold NUL bytes, against a brute-force search.
// Input: mode byte, cursor (4 bytes), end (4 bytes), token up to a NUL, then the buffer's bytes.
#include <cstring>
#include <string>
#include <vector>

#include "fuzz_input.h"
#include "scrape/scanners.h"

namespace {

// The smallest q at or after the cursor whose token-long run lies wholly inside [cursor, end).
// A negative cursor names no position of the buffer: nothing is found.
int NaiveFind(const std::string& token, const char* buffer, int32_t cursor, int32_t end, int32_t& at) {
  if (token.empty() || cursor < 0) return 0;
  for (int64_t q = cursor; q + static_cast<int64_t>(token.size()) <= end; ++q) {
    if (std::memcmp(buffer + q, token.data(), token.size()) == 0) {
      at = static_cast<int32_t>(q + static_cast<int64_t>(token.size()));
      return 1;
    }
  }
  return 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzInput in(data, size);
  uint8_t mode = in.Byte();
  int32_t rawCursor = in.Int32();
  int32_t rawEnd = in.Int32();
  std::string token = in.CString();
  std::vector<char> buffer = in.Rest();  // exactly its bytes: no NUL after them
  int32_t size32 = static_cast<int32_t>(buffer.size());
  // The end lies inside the buffer or on its end, as every caller keeps it.
  int32_t end = static_cast<int32_t>(static_cast<uint32_t>(rawEnd) % (static_cast<uint32_t>(size32) + 1u));
  int32_t cursor = PickCursor(mode, rawCursor, end);

  int32_t c = cursor;
  int found = FindTokenInBuffer(token.c_str(), buffer.data(), c, end);
  int32_t at = cursor;
  int expected = NaiveFind(token, buffer.data(), cursor, end, at);
  FUZZ_CHECK(found == expected);
  FUZZ_CHECK(c == (found ? at : cursor));
  return 0;
}
