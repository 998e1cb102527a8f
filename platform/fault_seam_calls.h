// Inside the engine only: its GlobalAlloc, GlobalFree, socket, connect, send and WSAAsyncSelect calls
// pass through the fault seam (fault_seam.h), which calls the system's own.
// Included by platform.h alone, after the platform's own declarations; defined in fault_seam.cpp.
#pragma once

HGLOBAL SeamGlobalAlloc(UINT flags, size_t bytes);
HGLOBAL SeamGlobalFree(HGLOBAL block);
SOCKET SeamSocket(int family, int type, int protocol);
int SeamConnect(SOCKET s, const sockaddr* address, int length);
int SeamAsyncSelect(SOCKET s, HWND window, UINT message, long events);
int SeamSend(SOCKET s, const char* bytes, int length, int flags);

// The Linux stand-in may name some of these by macros of its own; the seam calls those in turn.
#undef GlobalAlloc
#undef GlobalFree
#undef socket
#undef connect
#undef WSAAsyncSelect
#undef send
#define GlobalAlloc(flags, bytes) SeamGlobalAlloc(flags, bytes)
#define GlobalFree(block) SeamGlobalFree(block)
#define socket(family, type, protocol) SeamSocket(family, type, protocol)
#define connect(s, address, length) SeamConnect(s, address, length)
#define WSAAsyncSelect(s, window, message, events) SeamAsyncSelect(s, window, message, events)
#define send(s, bytes, length, flags) SeamSend(s, bytes, length, flags)
