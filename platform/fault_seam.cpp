// The fault seam: counts the engine's allocations and socket calls and fails the one asked for.
// Its own calls are the system's, never its own renamed ones, whatever the build defines.
#undef GAVELRY_FAULT_SEAM
#include "platform.h"

#include "fault_seam.h"

namespace {

int made[FAULT_CALL_KINDS];
int failAt[FAULT_CALL_KINDS];
long liveBlocks = 0;

// Counts the call; true when it is the one that must fail.
bool Fails(FaultCall kind) {
  ++made[kind];
  return failAt[kind] > 0 && made[kind] == failAt[kind];
}

}  // namespace

void ResetFaultSeam() {
  for (int k = 0; k < FAULT_CALL_KINDS; ++k) {
    made[k] = 0;
    failAt[k] = 0;
  }
}

void FailNthCall(FaultCall kind, int n) { failAt[kind] = n > 0 ? made[kind] + n : 0; }

int FaultCallsMade(FaultCall kind) { return made[kind]; }

long LiveGlobalBlocks() { return liveBlocks; }

HGLOBAL SeamGlobalAlloc(UINT flags, size_t bytes) {
  if (Fails(FAULT_GLOBAL_ALLOC)) return nullptr;
  HGLOBAL block = GlobalAlloc(flags, bytes);
  if (block) ++liveBlocks;
  return block;
}

HGLOBAL SeamGlobalFree(HGLOBAL block) {
  if (block) --liveBlocks;
  return GlobalFree(block);
}

SOCKET SeamSocket(int family, int type, int protocol) {
  if (Fails(FAULT_SOCKET)) return INVALID_SOCKET;
  return socket(family, type, protocol);
}

int SeamConnect(SOCKET s, const sockaddr* address, int length) {
  if (Fails(FAULT_CONNECT)) return SOCKET_ERROR;
  return connect(s, address, length);
}

int SeamAsyncSelect(SOCKET s, HWND window, UINT message, long events) {
  if (Fails(FAULT_ASYNC_SELECT)) return SOCKET_ERROR;
  return WSAAsyncSelect(s, window, message, events);
}
