// printf into a std::string, for the front ends' output texts.
#pragma once

#include <string>

// The whole formatted text, however long.
std::string StringPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
