// Keyword search: result pages from the search host, item numbers after "Item&item=".
#pragma once

#include "platform.h"

// Copies typed keyword text (cut to 99 characters) into searchSettings.query as it is sent.
void SetQueryFromKeywords(const char* typed);
int StartKeywordSearch(HWND window);
void HarvestKeywordPage(HWND window);
