// Stop requests on Windows: the console's control events. The system calls the handler on a
// thread of its own; after the handler returns from a close, logoff or shutdown event it ends the
// process, so the handler waits (a little less than the system's 5 s) until the server has stopped.
#include "cli/stop_request.h"

#include <windows.h>

namespace {

HANDLE stopAsked = nullptr;
HANDLE stopDone = nullptr;

BOOL WINAPI OnConsoleEvent(DWORD event) {
  SetEvent(stopAsked);
  if (event == CTRL_CLOSE_EVENT || event == CTRL_LOGOFF_EVENT || event == CTRL_SHUTDOWN_EVENT) {
    WaitForSingleObject(stopDone, 4000);
  }
  return TRUE;
}

}  // namespace

void CatchStopRequests() {
  stopAsked = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  stopDone = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
}

void WaitForStopRequest() { WaitForSingleObject(stopAsked, INFINITE); }

void StopDone() { SetEvent(stopDone); }
