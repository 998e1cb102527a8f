// Reply receiving: socket notifications in, complete replies out to their procedures.
#pragma once

#include "platform.h"

// For every WM_SOCKET_EVENT: wParam names the socket, lParam carries the event in its low word.
void OnSocketEvent(HWND window, WPARAM socket, LPARAM event);
void StopSearch();
// Ends the running search without a word, for a front end that gives up on it itself (lotquery's
// timeout, its output closed): the connection is closed and no status is shown.
void EndSearchQuietly();
// A window procedure for a front end whose window serves the search alone (a hidden event
// window): socket notifications go to OnSocketEvent, everything else to the default handling.
LRESULT CALLBACK SocketEventWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
