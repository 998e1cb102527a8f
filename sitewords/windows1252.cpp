// Windows-1252 to code points and back, UTF-8 read and written, and whole texts either way.
#include "windows1252.h"

#include <cstdio>

namespace {

// Code points of 0x80..0x9F; the unassigned bytes keep their C1 value.
const unsigned short HIGH_CONTROLS[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

}  // namespace

unsigned CodePointOfWindows1252(unsigned char byte) {
  return byte >= 0x80 && byte < 0xA0 ? HIGH_CONTROLS[byte - 0x80] : byte;
}

int Windows1252ByteOf(unsigned codePoint) {
  if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF)) return static_cast<int>(codePoint);
  for (int k = 0; k < 32; ++k)
    if (HIGH_CONTROLS[k] == codePoint) return 0x80 + k;
  return -1;
}

bool NextUtf8CodePoint(const std::string& text, size_t& i, unsigned& codePoint) {
  unsigned char lead = static_cast<unsigned char>(text[i]);
  int extra = lead < 0x80 ? 0 : (lead >> 5) == 6 ? 1 : (lead >> 4) == 14 ? 2 : (lead >> 3) == 30 ? 3 : -1;
  if (extra < 0 || (extra > 0 && i + static_cast<size_t>(extra) >= text.size())) return false;
  unsigned cp = extra == 0 ? lead : lead & (0x3F >> extra);
  for (int k = 1; k <= extra; ++k) {
    unsigned char next = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
    if ((next >> 6) != 2) return false;
    cp = (cp << 6) | (next & 0x3F);
  }
  static const unsigned LEAST[4] = {0, 0x80, 0x800, 0x10000};
  if (cp < LEAST[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;  // overlong, surrogate
  codePoint = cp;
  i += static_cast<size_t>(extra) + 1;
  return true;
}

void AppendUtf8(std::string& out, unsigned codePoint) {
  if (codePoint < 0x80) {
    out += static_cast<char>(codePoint);
  } else if (codePoint < 0x800) {
    out += static_cast<char>(0xC0 | (codePoint >> 6));
    out += static_cast<char>(0x80 | (codePoint & 0x3F));
  } else if (codePoint < 0x10000) {
    out += static_cast<char>(0xE0 | (codePoint >> 12));
    out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (codePoint & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (codePoint >> 18));
    out += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (codePoint & 0x3F));
  }
}

std::string Utf8FromWindows1252(const char* text) {
  std::string out;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text ? text : ""); *p; ++p) {
    AppendUtf8(out, CodePointOfWindows1252(*p));
  }
  return out;
}

bool Windows1252FromUtf8(const std::string& text, std::string& out, std::string& refused) {
  out.clear();
  out.reserve(text.size());
  bool whole = true;
  for (size_t i = 0; i < text.size();) {
    size_t start = i;
    unsigned cp = 0;
    if (!NextUtf8CodePoint(text, i, cp)) {
      if (whole) refused = "not UTF-8";
      whole = false;
      out += '?';  // one for each byte that is not UTF-8
      ++i;
      continue;
    }
    int byte = Windows1252ByteOf(cp);
    if (byte < 0 && whole) {
      char code[16];
      std::snprintf(code, sizeof code, "U+%04X", cp);
      refused = "\"" + text.substr(start, i - start) + "\" (" + code + ")";
    }
    if (byte < 0) whole = false;
    out += byte < 0 ? '?' : static_cast<char>(byte);
  }
  return whole;
}

std::string Windows1252FromUtf8(const std::string& text) {
  std::string out, refused;
  Windows1252FromUtf8(text, out, refused);
  return out;
}
