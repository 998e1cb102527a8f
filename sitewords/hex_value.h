// The value of one hexadecimal digit, for the %XX escapes of addresses and of the GUI driver's scripts.
#pragma once

// 0..15, or -1 for a character that is no hexadecimal digit.
inline int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
