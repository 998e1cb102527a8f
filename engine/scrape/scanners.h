// The six text scanners: they read at a moving cursor and write back where they stopped.
#pragma once

#include <cstdint>

// Cursor positions are 32-bit signed byte offsets; a cursor at or past the end stands at the end.
int FindToken(const char* token, const char* text, int32_t& cursor);
int FindTokenInBuffer(const char* token, const char* buffer, int32_t& cursor, int32_t end);
int32_t ReadInteger(const char* text, int32_t& cursor);
double ReadDecimal(const char* text, int32_t& cursor);
int32_t ReadDuration(const char* text, int32_t& cursor);
// Returns a new zero-filled GlobalAlloc block that the caller owns (GlobalFree).
char* CaptureUntil(const char* text, int32_t& cursor, char delimiter);

// The byte under a cursor, or NUL at and past the end of the text (and before its start).
char ByteAtCursor(const char* text, int32_t cursor);

// Moves a cursor on by a fixed count of bytes (the skips of ReadDuration and of the "Z" date).
// A cursor may pass the end of the text this way; it stops at INT32_MAX rather than wrap.
void SkipBytes(int32_t& cursor, int32_t count);
