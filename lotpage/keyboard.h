// lotpage's dialog keys, taken in the message loop before a key reaches its control.
#pragma once

#include <windows.h>

// Tab and Shift+Tab move the focus through the window's tab stops in the order they stand on
// it; Enter in an edit box starts the search, on a push button presses it. true when the key was
// taken (the loop then neither translates nor dispatches it).
bool TakeDialogKey(const MSG& msg);
