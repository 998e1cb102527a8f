// The item phase: fetch each collected item's page, walk it, filter it, append it.
#pragma once

#include <cstdint>

#include "platform.h"

int FetchNextItem(HWND window);
void ProcessItemPage(HWND window);

// Handed each item page as it arrives, before it is walked: the item's number and the page text,
// ended with a NUL. The text is the reply buffer's and is valid during the call only.
using ItemPageHook = void (*)(int32_t itemNumber, const char* page, void* context);
// A front end that looks at the pages themselves (lotquery's parse-health report) sets a hook;
// the window programs set none. nullptr removes it.
void SetItemPageHook(ItemPageHook hook, void* context);
