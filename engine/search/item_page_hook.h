// A watcher of the item pages a search receives, for a front end that looks at the pages themselves.
#pragma once

#include <cstdint>

// Handed each item page as it arrives, before it is walked: the item's number and the page text,
// ended with a NUL. The text is the reply buffer's and is valid during the call only.
using ItemPageHook = void (*)(int32_t itemNumber, const char* page, void* context);
// A front end that looks at the pages themselves (lotquery's parse-health report) sets a hook;
// the window programs set none. nullptr removes it.
void SetItemPageHook(ItemPageHook hook, void* context);
