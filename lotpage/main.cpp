// lotpage: the plain-window program. Registers its class, creates its window, runs its loop.
#include "program.h"

#include <commctrl.h>

#include "engine.h"
#include "keyboard.h"
#include "message_order.h"

ProgramState program;

const char CLASS_NAME[] = "SEARCH ENGINE";
const char WINDOW_TITLE[] = "Gavelry(TM) v1.0";

namespace {

bool RegisterMainClass(HINSTANCE instance) {
  WNDCLASSA wc = {};
  wc.style = CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = MainWindowProc;
  wc.hInstance = instance;
  wc.hIcon = LoadIconA(instance, "Ebay");
  wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH));
  wc.lpszMenuName = "Ebay";
  wc.lpszClassName = CLASS_NAME;
  program.instance = instance;
  return RegisterClassA(&wc) != 0;
}

}  // namespace

// The command line is ignored.
int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int show) {
  char problem[400];
  if (!LoadHostSettings(problem, sizeof problem)) ShowError(problem);
  if (!RegisterMainClass(instance)) {
    ShowError("REGISTERING WINDOW");
    return 0;
  }
  InitCommonControls();
  HWND window = CreateWindowExA(WS_EX_CLIENTEDGE, CLASS_NAME, WINDOW_TITLE, WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                                CW_USEDEFAULT, MAIN_WINDOW_WIDTH, MAIN_WINDOW_HEIGHT, nullptr, nullptr, instance, nullptr);
  if (!window) {
    ShowError("CREATING WINDOW");
    return 0;
  }
  ShowWindow(window, show);
  UpdateWindow(window);
  MSG message;
  while (TakeNextMessage(&message) > 0) {
    if (TakeDialogKey(message)) continue;
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  return static_cast<int>(message.wParam);
}
