// A seam for tests: the Nth GlobalAlloc, socket, connect, send or WSAAsyncSelect (asking for
// notifications) that the engine makes fails as the system's own call fails (a short send sends all but the last byte and says
// so). Unarmed, every call goes straight through.
#pragma once

#include <cstddef>

enum FaultCall {
  FAULT_GLOBAL_ALLOC,
  FAULT_SOCKET,
  FAULT_CONNECT,
  FAULT_ASYNC_SELECT,
  FAULT_SEND,
  FAULT_SHORT_SEND,
  FAULT_CALL_KINDS,
};

// Counts every kind from 0 again and disarms them.
void ResetFaultSeam();
// The nth call of this kind from now on (1 the next) fails; 0 disarms it.
void FailNthCall(FaultCall kind, int n);
// Calls of this kind since ResetFaultSeam, the failed one included.
int FaultCallsMade(FaultCall kind);
// Blocks from the engine's GlobalAlloc not yet given back to its GlobalFree.
long LiveGlobalBlocks();
