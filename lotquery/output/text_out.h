// Site text out: Windows-1252 page text as terminal-safe UTF-8 and as JSON strings.
#pragma once

#include <string>

// Windows-1252 text as UTF-8 (as Utf8FromWindows1252 gives it), with every control character the
// site may send but tab, CR and LF (ESC, DEL, the C1 controls) as U+FFFD: text from the site must
// not steer the terminal it is printed on.
std::string TerminalSafeUtf8(const char* text);
// The longest start of UTF-8 `text` of at most `bytes` bytes that ends between characters. Bytes,
// not characters: a Windows console showing UTF-8 in its own code page shows each byte as one.
std::string CutUtf8(const std::string& text, size_t bytes);
// A JSON string literal, quotes included, of Windows-1252 text.
std::string JsonString(const char* text);
