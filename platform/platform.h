// The one header the engine includes for sockets, window messages and global memory.
// On Windows these are the real Winsock 1.1 and Win32 calls; on Linux, posix/ supplies the same names.
#pragma once

#ifdef _WIN32
#include <winsock.h>
#include <windows.h>
#else
#include "posix/win_api.h"
#endif

#include <cstdint>
