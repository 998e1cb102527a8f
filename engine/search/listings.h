// Category listings: listing pages 1, 2, ... of one category from the listings host.
#pragma once

#include "platform.h"

#include "listing_kinds.h"

const char* ListingKindName(int kind);
int RequestListingPage(HWND window);
void HarvestListingPage(HWND window);
