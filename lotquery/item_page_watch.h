// The window procedure of a search whose item pages are checked: each page goes to a health
// report right after the engine has walked it.
#pragma once

#include "page_health.h"
#include "platform.h"

// The report that pages go to; nullptr watches nothing.
void WatchItemPages(HealthReport* report);
// The engine's socket-event procedure, with the watch after each item page.
LRESULT CALLBACK WatchingEventWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
