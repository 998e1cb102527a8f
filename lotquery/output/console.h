// Whether lotquery writes to a console (or a terminal), and how wide it is.
#pragma once

#include <cstdio>

// The columns of the console or terminal that `stream` writes to, where its lines wrap; 0 when it
// writes to a file, a pipe or a device that is no console.
int ConsoleColumns(FILE* stream);
