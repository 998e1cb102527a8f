// How `lotsite serve` is asked to stop: SIGTERM or SIGINT on Linux; Ctrl-C, Ctrl-Break, the
// closing of its console window, logoff or shutdown on Windows.
#pragma once

// Before any thread starts: from now on a request to stop is kept for WaitForStopRequest.
void CatchStopRequests();
// Blocks until asked to stop.
void WaitForStopRequest();
// The server has stopped: on Windows the system may end the process now (it waits for the
// console's handler when the window is closed).
void StopDone();
