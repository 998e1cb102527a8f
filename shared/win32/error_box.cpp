// ShowError of both window programs: the engine's modal "ERROR" box, owned by the main window.
#include "error_box.h"

#include "frontend.h"

namespace {

HWND owner = nullptr;

}  // namespace

void SetErrorBoxOwner(HWND window) { owner = window; }

void ShowError(const char* text) {
  HWND window = owner && IsWindow(owner) ? owner : nullptr;
  MessageBoxA(window, text, "ERROR", MB_ICONERROR | MB_OK);
}
