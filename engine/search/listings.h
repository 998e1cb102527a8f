// Category listings: listing pages 1, 2, ... of one category from the listings host.
#pragma once

#include "platform.h"

const int LISTING_KIND_COUNT = 5;

const char* ListingKindName(int kind);
int RequestListingPage(HWND window);
void HarvestListingPage(HWND window);
