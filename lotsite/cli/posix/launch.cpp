// The console count on Linux: a terminal is never made for one program alone, so always 0.
#include "cli/launch.h"

unsigned ConsoleProcesses() { return 0; }
