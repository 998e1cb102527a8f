// Conversion of UTF-8 text into Windows-1252 bytes, with "?" for what the code page lacks.
#include "cp1252.h"

#include "windows1252.h"

std::string Utf8ToCp1252(const std::string& utf8) {
  std::string out;
  out.reserve(utf8.size());
  size_t i = 0;
  while (i < utf8.size()) {
    unsigned cp = 0;
    if (!NextUtf8CodePoint(utf8, i, cp)) {
      out += '?';  // one for each byte that is not UTF-8
      ++i;
      continue;
    }
    int byte = Windows1252ByteOf(cp);
    out += byte < 0 ? '?' : static_cast<char>(byte);
  }
  return out;
}
