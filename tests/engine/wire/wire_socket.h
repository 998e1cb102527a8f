// The few socket calls the scripted server and its test clients use, the same on Linux and Windows.
#pragma once

#include <string>

#include "platform.h"

#ifdef _WIN32
typedef SOCKET WireSocket;
const WireSocket NO_WIRE_SOCKET = INVALID_SOCKET;
#else
typedef int WireSocket;
const WireSocket NO_WIRE_SOCKET = -1;
#endif

// The socket library for this process's own use; the engine starts its own as well.
bool StartWireSockets();
// A listening socket on 127.0.0.1 at a port the system picks; port receives it.
WireSocket ListenOnLoopback(int& port, bool listening);
// A blocking connection to 127.0.0.1:port, or NO_WIRE_SOCKET.
WireSocket ConnectToLoopback(int port);
// Not closesocket on Linux: the engine's socket layer keeps its own books on those.
void CloseWireSocket(WireSocket s);
// Closes with a reset (RST) instead of an orderly end.
void ResetWireSocket(WireSocket s);
// True when data (or the end) is waiting within the given milliseconds.
bool WaitReadable(WireSocket s, int milliseconds);
// Sends every byte; false when the peer has gone.
bool SendAll(WireSocket s, const char* data, size_t size);
// One recv: bytes read, 0 at the orderly end, -1 on an error such as a reset.
int ReceiveSome(WireSocket s, char* buffer, int size);
