// The application object of the framework: one global instance, start-up and teardown only.
#pragma once

#include "afx_wnd.h"

// The framework's Help command.
const UINT ID_HELP = 0xE146;

class CWinApp {
 public:
  // Registers the one application object; it must be constructed before AfxWinMain runs.
  explicit CWinApp(const char* appName = nullptr);
  virtual ~CWinApp();
  CWinApp(const CWinApp&) = delete;
  CWinApp& operator=(const CWinApp&) = delete;

  // Sets the application up; FALSE ends it without entering the message loop.
  virtual BOOL InitInstance() { return TRUE; }
  // The message loop, when InitInstance returned TRUE.
  virtual int Run();
  virtual int ExitInstance() { return 0; }
  // Commands no window took; true when the application's map has an entry for it.
  virtual bool OnCmdMsg(UINT id, UINT code);

  HINSTANCE m_hInstance = nullptr;
  const char* m_pszAppName;
  CWnd* m_pMainWnd = nullptr;

 protected:
  // The framework's own Help handler; the framework has no help file of its own.
  void OnHelp() {}
};

CWinApp* AfxGetApp();
// The program's WinMain hands its arguments here: InitInstance, then Run or ExitInstance.
int AfxWinMain(HINSTANCE instance, LPSTR commandLine, int show);
// Control hosting: OLE for the embedded controls and the hosting window class (afx_activex.h).
BOOL AfxEnableControlContainer();
// The common controls (list view, date-time picker, status bar) with the system's look.
BOOL Enable3dControlsStatic();
