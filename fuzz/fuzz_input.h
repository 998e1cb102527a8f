// Splitting a fuzzer's bytes into the pieces a target needs; every target reads its input this way.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

// A property check that stays on in every build and stops the fuzzer with a clear message.
#define FUZZ_CHECK(condition)                                                          \
  do {                                                                                 \
    if (!(condition)) {                                                                \
      std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition); \
      std::abort();                                                                    \
    }                                                                                  \
  } while (0)

class FuzzInput {
 public:
  FuzzInput(const uint8_t* data, size_t size) : data_(data), size_(size) {}

  // Missing bytes read as 0, so every input, however short, is a valid one.
  uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }

  int32_t Int32() {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(Byte()) << (8 * i);
    return static_cast<int32_t>(v);
  }

  // Bytes up to the next NUL (or the end), the NUL consumed.
  std::string CString() {
    std::string s;
    while (at_ < size_ && data_[at_] != 0) s.push_back(static_cast<char>(data_[at_++]));
    if (at_ < size_) ++at_;
    return s;
  }

  // The remaining bytes as they are, NULs included, in a block of exactly that size.
  std::vector<char> Rest() {
    std::vector<char> v(data_ + at_, data_ + size_);
    at_ = size_;
    return v;
  }

  // The remaining bytes up to the first NUL, then a NUL, in a block of exactly that size, so that
  // the address sanitizer reports any read past the text's terminating NUL.
  std::vector<char> RestAsText() {
    size_t n = 0;
    while (at_ + n < size_ && data_[at_ + n] != 0) ++n;
    std::vector<char> v(n + 1, '\0');
    if (n) std::memcpy(v.data(), data_ + at_, n);
    at_ = size_;
    return v;
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

// A cursor for a text of the given length: mostly inside it or just past its end, sometimes any
// 32-bit value at all (negative, far past the end).
inline int32_t PickCursor(uint8_t mode, int32_t raw, int32_t length) {
  if (mode & 0x80) return raw;
  uint32_t span = static_cast<uint32_t>(length) + 3u;
  return static_cast<int32_t>(static_cast<uint32_t>(raw) % span);
}
