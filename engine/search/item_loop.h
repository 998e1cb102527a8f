// The item phase: fetch each collected item's page, walk it, filter it, append it.
#pragma once

#include <cstdint>

#include "platform.h"

int FetchNextItem(HWND window);
void ProcessItemPage(HWND window);
