// Collecting item numbers from a result or listing page in the reply buffer.
#pragma once

#include <cstdint>

#include "platform.h"

// Stores the number after each "Item&item=" of the reply. Returns 1 when maxHits (or the arrays'
// capacity) was reached and the item phase has begun; else 0, with the cursor after the last link
// (0 when the page held none).
int HarvestItemNumbers(HWND window, int32_t& cursor);
