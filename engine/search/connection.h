// The connection layer: socket library start-up, one blocking connect, one request line.
#pragma once

#include "platform.h"

int StartNetworking();
// 0 when no connection was opened: the failure has been shown, or a Stop or a new search ran
// inside the closing of the one before.
int OpenConnection(const char* host, int port);
// 0 when the line could not be sent whole (the connect message is shown) or the notifications
// could not be asked for (the error format): the connection is closed and the search has ended.
int SendRequestLine(HWND window, const char* line, int kind, const char* errorFormat);
// Closes the current connection if the engine has not closed it yet; never closes twice. 0 when a
// Stop or a new search ran inside it (RunMark): the caller then passes nothing on.
int CloseConnection();
