// IPv4 addresses as text, the same on every system (Windows XP has no inet_pton or inet_ntop).
#include "http/net.h"

bool ParseIPv4(const std::string& text, uint32_t& address) {
  uint32_t value = 0;
  size_t i = 0;
  for (int part = 0; part < 4; ++part) {
    if (part > 0) {
      if (i >= text.size() || text[i] != '.') return false;
      ++i;
    }
    size_t start = i;
    uint32_t number = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9' && i - start < 3) number = number * 10 + (text[i++] - '0');
    // One to three digits, no leading zero (which some read as octal), at most 255.
    if (i == start || number > 255 || (text[start] == '0' && i - start > 1)) return false;
    value = value << 8 | number;
  }
  if (i != text.size()) return false;
  address = value;
  return true;
}

std::string FormatIPv4(uint32_t address) {
  return std::to_string(address >> 24) + "." + std::to_string(address >> 16 & 255) + "." +
         std::to_string(address >> 8 & 255) + "." + std::to_string(address & 255);
}
