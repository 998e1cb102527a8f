// ShowError of both window programs: the engine's modal "ERROR" box, with no owner window.
#include <windows.h>

#include "frontend.h"

void ShowError(const char* text) { MessageBoxA(nullptr, text, "ERROR", MB_ICONERROR | MB_OK); }
