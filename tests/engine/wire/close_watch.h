// Counts the engine's closesocket calls on handles that are not open (a second close of one socket).
#pragma once

// False where the count cannot be kept (Windows: closesocket is Winsock's own).
bool CloseWatchAvailable();
void ResetCloseWatch();
int DoubleCloses();
