// Text for standard output: Windows-1252 page text as UTF-8, and JSON strings.
#pragma once

#include <string>

std::string Utf8FromWindows1252(const char* text);
// A JSON string literal, quotes included, of Windows-1252 text.
std::string JsonString(const char* text);
