// The console count on Windows: the processes attached to this process's console.
#include "cli/launch.h"

#include <windows.h>

unsigned ConsoleProcesses() {
  // Room for a few; the count is returned even when the list does not fit, and 0 without a console.
  DWORD processes[4];
  return GetConsoleProcessList(processes, 4);
}
