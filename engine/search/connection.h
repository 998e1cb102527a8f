// The connection layer: socket library start-up, one blocking connect, one request line.
#pragma once

#include "platform.h"

int StartNetworking();
int OpenConnection(const char* host, int port);
// 0 when the notifications could not be asked for: the connection is closed, the error shown, and
// the search has ended.
int SendRequestLine(HWND window, const char* line, int kind, const char* errorFormat);
// Closes the current connection if the engine has not closed it yet; never closes twice.
void CloseConnection();
