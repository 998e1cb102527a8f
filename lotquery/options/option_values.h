// Checks of the values typed after lotquery's options: each says in one line what is wrong.
#pragma once

#include <cstdint>
#include <string>

// M/D/YYYY or YYYY-MM-DD with a real month and day, as year * 10000 + month * 100 + day.
bool ReadDateValue(const std::string& text, int32_t& value, std::string& problem);
// Decimal digits only, from least to most.
bool ReadWholeNumber(const std::string& text, int64_t least, int64_t most, int64_t& value);
// Digits (thousands may be set off with commas), an optional point and fraction; nothing else.
bool IsPlainDecimal(const std::string& text);
// A plain decimal that the window program's own reading gives back as the same number.
bool ReadPriceValue(const std::string& text, double& value, std::string& problem);
// Seconds, a plain decimal above zero and at most a day.
bool ReadSecondsValue(const std::string& text, double& seconds, std::string& problem);
