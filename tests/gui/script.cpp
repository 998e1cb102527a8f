// The GUI driver's script syntax: words, quotes, escapes and environment variables.
#include "script.h"

#include <cstdio>
#include <cstdlib>

#include "hex_value.h"

bool SplitCommandLine(const std::string& line, std::vector<std::string>& words, std::string& problem) {
  words.clear();
  size_t i = 0, n = line.size();
  while (i < n) {
    while (i < n && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    if (i >= n) break;
    if (words.empty() && line[i] == '#') break;
    std::string word;
    bool quoted = false;
    while (i < n && (quoted || (line[i] != ' ' && line[i] != '\t' && line[i] != '\r'))) {
      char c = line[i];
      if (c == '"') {
        quoted = !quoted;
        ++i;
      } else if (c == '$' && i + 1 < n && line[i + 1] == '{') {
        size_t end = line.find('}', i + 2);
        if (end == std::string::npos) {
          problem = "unclosed ${";
          return false;
        }
        std::string name = line.substr(i + 2, end - i - 2);
        const char* value = std::getenv(name.c_str());
        if (!value) {
          problem = "the environment has no " + name;
          return false;
        }
        word += value;
        i = end + 1;
      } else if (c == '\\' && quoted && i + 1 < n) {
        char e = line[i + 1];
        i += 2;
        switch (e) {
          case 'n': word += '\n'; break;
          case 'r': word += '\r'; break;
          case 't': word += '\t'; break;
          case 'x': {
            int hi = i < n ? HexValue(line[i]) : -1, lo = i + 1 < n ? HexValue(line[i + 1]) : -1;
            if (hi < 0 || lo < 0) {
              problem = "\\x needs two hexadecimal digits";
              return false;
            }
            word += static_cast<char>(hi * 16 + lo);
            i += 2;
            break;
          }
          default: word += e; break;
        }
      } else {
        word += c;
        ++i;
      }
    }
    if (quoted) {
      problem = "unclosed quote";
      return false;
    }
    words.push_back(word);
  }
  return true;
}

std::string Escape(const std::string& text) {
  std::string out;
  for (unsigned char c : text) {
    if (c == '\n') out += "\\n";
    else if (c == '\r') out += "\\r";
    else if (c == '\t') out += "\\t";
    else if (c == '"' || c == '\\') { out += '\\'; out += static_cast<char>(c); }
    else if (c < 0x20) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02x", c);
      out += hex;
    } else out += static_cast<char>(c);
  }
  return out;
}
