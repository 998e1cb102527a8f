// How lotsite was started: from a command line, or by a double-click on lotsite.exe, which on
// Windows gives the program a console window of its own and no arguments.
#pragma once

#include <cstddef>

// True when lotsite should run `serve` with its defaults instead of reading a command line: no
// arguments at all, and a console that no other process shares (`consoleProcesses` is 1: the
// system made the window for this program alone, as Explorer does). From a command prompt the
// prompt shares the console too, so there no arguments still means usage, as on Linux.
bool StartedByDoubleClick(size_t arguments, unsigned consoleProcesses);

// How many processes share this process's console, this one included; 0 without a console of the
// system's own (Linux, or output to pipes and files only).
unsigned ConsoleProcesses();

// Keeps a window the system closes when the program ends open until the user has read it.
void WaitForEnter();
