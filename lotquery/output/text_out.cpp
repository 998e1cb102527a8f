// Site text for the terminal and for JSON string literals.
#include "output/text_out.h"

#include <cstdio>

#include "windows1252.h"

std::string TerminalSafeUtf8(const char* text) {
  std::string out;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text ? text : ""); *p; ++p) {
    unsigned cp = CodePointOfWindows1252(*p);
    bool control = (cp < 0x20 && cp != '\t' && cp != '\n' && cp != '\r') || (cp >= 0x7F && cp < 0xA0);
    AppendUtf8(out, control ? 0xFFFD : cp);
  }
  return out;
}

std::string CutUtf8(const std::string& text, size_t bytes) {
  if (text.size() <= bytes) return text;
  size_t end = bytes;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;  // inside a character
  return text.substr(0, end);
}

std::string JsonString(const char* text) {
  std::string out = "\"";
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text ? text : ""); *p; ++p) {
    unsigned cp = CodePointOfWindows1252(*p);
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
