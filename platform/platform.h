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

// The engine's test build defines GAVELRY_FAULT_SEAM: tests can make its calls fail (fault_seam.h).
#ifdef GAVELRY_FAULT_SEAM
#include "fault_seam_calls.h"
#endif
