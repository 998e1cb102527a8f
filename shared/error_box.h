// The owner of the window programs' "ERROR" boxes: the program's main window once it exists.
#pragma once

#include <windows.h>

// Every box shown after this call is owned by window, so that it stays in front of it and the
// window takes no input while the box is open. Before the call, or once the window is gone, a box
// has no owner.
void SetErrorBoxOwner(HWND window);
