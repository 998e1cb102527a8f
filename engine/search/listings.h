// Category listings: listing pages 1, 2, ... of one category from the listings host.
#pragma once

#include "platform.h"

#include "search/listing_words.h"

const char* ListingKindName(int kind);
int RequestListingPage(HWND window);
void HarvestListingPage(HWND window);
