// Hosting of ActiveX controls named in dialog templates by their class identifier.
#pragma once

#include <windows.h>

#include <oaidl.h>

// Registers a window class whose name is the control's class identifier in braces, so that a
// dialog template can name the control as its window class. Each window of that class hosts one
// instance of the control. Needs AfxEnableControlContainer first.
BOOL AfxRegisterControlClass(const char* classIdText);
// The dispatch interface of the control hosted in such a window (the caller releases it), or
// null when the control could not be created.
IDispatch* AfxGetControlDispatch(HWND host);
