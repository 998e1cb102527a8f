// The entry point of the One Definition Rule check: the program is linked, never run. Like the
// unit-test programs, it has the recording front end and no lotquery reporter of its own.
#include "output/reporter.h"

void UseReporter(Reporter*) {}

int main() { return 0; }
