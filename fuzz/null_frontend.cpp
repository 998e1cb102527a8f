// The front end the fuzz targets link: every call does nothing (no box, no output, no waiting).
#include "frontend.h"

void ShowStatus(const char*) {}
void ShowError(const char*) {}
void ResultAdded(int) {}
