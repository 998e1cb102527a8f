// The application object: registration of the one instance and the entry the program calls.
#include "afx_app.h"

#include "message_order.h"

namespace {

CWinApp* application = nullptr;

}  // namespace

CWinApp::CWinApp(const char* appName) : m_pszAppName(appName) { application = this; }

CWinApp::~CWinApp() {
  if (application == this) application = nullptr;
}

int CWinApp::Run() {
  MSG msg;
  while (TakeNextMessage(&msg) > 0) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  return ExitInstance();
}

bool CWinApp::OnCmdMsg(UINT id, UINT code) {
  if (id == ID_HELP && code == 0) {
    OnHelp();
    return true;
  }
  return false;
}

CWinApp* AfxGetApp() { return application; }

int AfxWinMain(HINSTANCE instance, LPSTR, int) {
  CWinApp* app = AfxGetApp();
  if (!app) return 1;
  app->m_hInstance = instance;
  if (!app->InitInstance()) return app->ExitInstance();
  return app->Run();
}

BOOL Enable3dControlsStatic() {
  INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_WIN95_CLASSES | ICC_DATE_CLASSES};
  return InitCommonControlsEx(&controls);
}
