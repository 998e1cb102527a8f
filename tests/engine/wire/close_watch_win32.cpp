// Windows: closesocket belongs to Winsock and cannot be watched from the test binary.
#include "close_watch.h"

bool CloseWatchAvailable() { return false; }
void ResetCloseWatch() {}
int DoubleCloses() { return 0; }
