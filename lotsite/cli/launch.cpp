// How lotsite was started (launch.h): the decision, and the wait before a window closes.
#include "cli/launch.h"

#include <cstdio>

bool StartedByDoubleClick(size_t arguments, unsigned consoleProcesses) {
  return arguments == 0 && consoleProcesses == 1;
}

void WaitForEnter() {
  std::printf("Press Enter to close this window.\n");
  std::fflush(stdout);
  for (int c = std::fgetc(stdin); c != '\n' && c != EOF; c = std::fgetc(stdin)) {
  }
}
