// Windows-1252 to UTF-8 and back, and JSON string literals.
#include "text_out.h"

#include <cstdio>

namespace {

// Code points of 0x80..0x9F; the five bytes the code page leaves unassigned keep their C1 value.
const unsigned short HIGH_CONTROLS[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

void AppendUtf8(std::string& out, unsigned cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

unsigned CodePoint(unsigned char byte) { return byte >= 0x80 && byte < 0xA0 ? HIGH_CONTROLS[byte - 0x80] : byte; }

// The next code point of UTF-8 text at i (moved past it); false for bytes that are not UTF-8.
bool NextCodePoint(const std::string& text, size_t& i, unsigned& cp) {
  unsigned char lead = static_cast<unsigned char>(text[i]);
  int extra = lead < 0x80 ? 0 : (lead >> 5) == 6 ? 1 : (lead >> 4) == 14 ? 2 : (lead >> 3) == 30 ? 3 : -1;
  if (extra < 0 || (extra > 0 && i + static_cast<size_t>(extra) >= text.size())) return false;
  cp = extra == 0 ? lead : lead & (0x3F >> extra);
  for (int k = 1; k <= extra; ++k) {
    unsigned char next = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
    if ((next >> 6) != 2) return false;
    cp = (cp << 6) | (next & 0x3F);
  }
  static const unsigned LEAST[4] = {0, 0x80, 0x800, 0x10000};
  if (cp < LEAST[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;  // overlong, surrogate
  i += static_cast<size_t>(extra) + 1;
  return true;
}

// The Windows-1252 byte of a code point, or -1 when the code page has none.
int ByteOf(unsigned cp) {
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<int>(cp);
  for (int k = 0; k < 32; ++k)
    if (HIGH_CONTROLS[k] == cp) return 0x80 + k;
  return -1;
}

}  // namespace

bool Windows1252FromUtf8(const std::string& text, std::string& out, std::string& refused) {
  out.clear();
  for (size_t i = 0; i < text.size();) {
    size_t start = i;
    unsigned cp = 0;
    if (!NextCodePoint(text, i, cp)) {
      refused = "not UTF-8";
      return false;
    }
    int byte = ByteOf(cp);
    if (byte < 0) {
      char code[16];
      std::snprintf(code, sizeof code, "U+%04X", cp);
      refused = "\"" + text.substr(start, i - start) + "\" (" + code + ")";
      return false;
    }
    out += static_cast<char>(byte);
  }
  return true;
}

std::string Utf8FromWindows1252(const char* text) {
  std::string out;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text ? text : ""); *p; ++p) {
    AppendUtf8(out, CodePoint(*p));
  }
  return out;
}

std::string TerminalSafeUtf8(const char* text) {
  std::string out;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text ? text : ""); *p; ++p) {
    unsigned cp = CodePoint(*p);
    bool control = (cp < 0x20 && cp != '\t' && cp != '\n' && cp != '\r') || (cp >= 0x7F && cp < 0xA0);
    AppendUtf8(out, control ? 0xFFFD : cp);
  }
  return out;
}

std::string JsonString(const char* text) {
  std::string out = "\"";
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text ? text : ""); *p; ++p) {
    unsigned cp = CodePoint(*p);
    switch (cp) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (cp < 0x20 || (cp >= 0x7F && cp < 0xA0)) {  // C1 controls too: a terminal may obey them
          char escaped[8];
          std::snprintf(escaped, sizeof escaped, "\\u%04x", cp);
          out += escaped;
        } else {
          AppendUtf8(out, cp);
        }
    }
  }
  return out + "\"";
}
