// ActiveX hosting through the system's ATL control host (atl.dll, loaded when first needed).
#include "afx_activex.h"

#include "afx_app.h"

namespace {

using AtlAxWinInitProc = BOOL(WINAPI*)();
using AtlAxGetControlProc = HRESULT(WINAPI*)(HWND, IUnknown**);

// The system's control host window class and its two entries.
const char HOST_CLASS[] = "AtlAxWin";
AtlAxGetControlProc atlAxGetControl = nullptr;
bool oleStarted = false;

// The child window of the system's control host that fills our window.
HWND HostedChild(HWND window) { return GetWindow(window, GW_CHILD); }

LRESULT CALLBACK ControlWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE: {
      // The control is named by our window class: the class identifier in braces.
      char classId[64] = "";
      GetClassNameA(window, classId, sizeof classId);
      const CREATESTRUCTA* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
      CreateWindowExA(0, HOST_CLASS, classId, WS_CHILD | WS_VISIBLE, 0, 0, create->cx, create->cy, window,
                      nullptr, create->hInstance, nullptr);
      return 0;  // a window without its control still lets the dialog open
    }
    case WM_SIZE:
      if (HWND child = HostedChild(window)) MoveWindow(child, 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
      return 0;
    default:
      return DefWindowProcA(window, message, wParam, lParam);
  }
}

}  // namespace

BOOL AfxEnableControlContainer() {
  if (!oleStarted) oleStarted = SUCCEEDED(OleInitialize(nullptr));
  HMODULE atl = LoadLibraryA("atl.dll");
  if (!atl) return FALSE;
  auto init = reinterpret_cast<AtlAxWinInitProc>(reinterpret_cast<void*>(GetProcAddress(atl, "AtlAxWinInit")));
  atlAxGetControl =
      reinterpret_cast<AtlAxGetControlProc>(reinterpret_cast<void*>(GetProcAddress(atl, "AtlAxGetControl")));
  return init && atlAxGetControl && init();
}

BOOL AfxRegisterControlClass(const char* classIdText) {
  WNDCLASSA wc = {};
  wc.lpfnWndProc = ControlWindowProc;
  wc.hInstance = AfxGetApp() ? AfxGetApp()->m_hInstance : GetModuleHandleA(nullptr);
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.lpszClassName = classIdText;
  return RegisterClassA(&wc) != 0;
}

IDispatch* AfxGetControlDispatch(HWND host) {
  HWND child = host ? HostedChild(host) : nullptr;
  if (!child || !atlAxGetControl) return nullptr;
  IUnknown* control = nullptr;
  if (FAILED(atlAxGetControl(child, &control)) || !control) return nullptr;
  IDispatch* dispatch = nullptr;
  if (FAILED(control->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch)))) dispatch = nullptr;
  control->Release();
  return dispatch;
}
