// The site's code page, Windows-1252, to UTF-8 and back: lotquery shows the site's bytes as UTF-8
// and sends typed UTF-8 as the site's bytes; lotsite stores imported UTF-8 as those bytes.
#pragma once

#include <cstddef>
#include <string>

// The code point of a byte. The five bytes the code page leaves unassigned (0x81, 0x8D, 0x8F,
// 0x90, 0x9D) stand for the C1 controls of the same value, as Windows and browsers read them, so
// that every byte goes to UTF-8 and back unchanged.
unsigned CodePointOfWindows1252(unsigned char byte);
// The byte of a code point, or -1 when the code page has none.
int Windows1252ByteOf(unsigned codePoint);
// The code point of the UTF-8 sequence at text[i], with i moved past it; false (i unmoved) for
// bytes that are not UTF-8: a bad lead or continuation byte, a cut sequence, an overlong form, a
// surrogate, or a value past U+10FFFF.
bool NextUtf8CodePoint(const std::string& text, size_t& i, unsigned& codePoint);
void AppendUtf8(std::string& out, unsigned codePoint);

// The site's bytes as UTF-8.
std::string Utf8FromWindows1252(const char* text);
// UTF-8 as the site's bytes: each character the code page lacks, and each byte that is not
// UTF-8, becomes "?". False when there was one, with refused telling the first: the character
// and its code ("\"X\" (U+4E2D)") or "not UTF-8".
bool Windows1252FromUtf8(const std::string& text, std::string& out, std::string& refused);
// The same where the text is taken as it comes (imported auctions).
std::string Windows1252FromUtf8(const std::string& text);
