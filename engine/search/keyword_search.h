// Keyword search: result pages from the search host, item numbers after "Item&item=".
#pragma once

#include "platform.h"

int StartKeywordSearch(HWND window);
void HarvestKeywordPage(HWND window);
