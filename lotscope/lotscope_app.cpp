// CLotscopeApp: engine start-up before any window exists, the dialog run modally, the teardown.
#include "lotscope_app.h"

#include "engine.h"
#include "frontend_windows.h"
#include "lotscope_dlg.h"

namespace {

// Which of the run's blocks is missing, in one box, before the dialog opens.
void ReportMissingBlocks() {
  if (!searchRun.replyBuffer) {
    ShowError("Not enough memory for the reply buffer: searches cannot run");
  } else if (!searchRun.itemNumbers || searchRun.capacity <= 0) {
    ShowError("Not enough memory for the item numbers: searches cannot run");
  } else if (!searchRun.results) {
    ShowError("Not enough memory for the results: searches cannot run");
  }
}

}  // namespace

// The one application object of the process.
CLotscopeApp theApp;

CLotscopeApp::CLotscopeApp() {
  char problem[400];
  if (!LoadHostSettings(problem, sizeof problem)) ShowError(problem);
  StartEngine(PROGRAM_LOTSCOPE);
  if (!RunStateReady()) ReportMissingBlocks();
}

BOOL CLotscopeApp::InitInstance() {
  AfxEnableControlContainer();
  Enable3dControlsStatic();
  CWebBrowser2::RegisterClass();
  {
    CLotscopeDlg dialog;
    m_pMainWnd = &dialog;
    dialog.DoModal();  // every way of closing it leads to the same teardown
    m_pMainWnd = nullptr;
    UseFrontEndWindows(nullptr, nullptr);
  }
  // Closes a connection the dialog left open, frees the run's blocks once, releases Winsock.
  StopEngine();
  return FALSE;
}
