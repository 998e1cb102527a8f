// Conversion of UTF-8 text (as XML parsers deliver it) into the Windows-1252 bytes the site stores.
#pragma once

#include <string>

// Characters that Windows-1252 cannot hold become "?"; malformed UTF-8 bytes too.
std::string Utf8ToCp1252(const std::string& utf8);
