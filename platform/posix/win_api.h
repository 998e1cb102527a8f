// The least of Winsock 1.1, window messages and global memory that the engine and its
// front ends use, for Linux. Same names and rules as on Windows; sockets are file descriptors.
#pragma once

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>

typedef int SOCKET;
typedef unsigned short WORD;
typedef unsigned long DWORD;
typedef unsigned int UINT;
typedef uintptr_t WPARAM;
typedef intptr_t LPARAM;
typedef intptr_t LRESULT;
typedef int BOOL;
typedef void* HGLOBAL;
typedef void* HANDLE;

#ifndef TRUE
#define TRUE 1
#define FALSE 0
#endif

#define INVALID_SOCKET (-1)
#define SOCKET_ERROR (-1)

#define MAKEWORD(lo, hi) ((WORD)(((unsigned)(lo) & 0xff) | (((unsigned)(hi) & 0xff) << 8)))
#define LOBYTE(w) ((unsigned char)((w) & 0xff))
#define HIBYTE(w) ((unsigned char)(((w) >> 8) & 0xff))
#define LOWORD(l) ((WORD)((uintptr_t)(l) & 0xffff))
#define HIWORD(l) ((WORD)(((uintptr_t)(l) >> 16) & 0xffff))

// Socket notification events (low word of lParam) and the error (high word).
#define FD_READ 0x01
#define FD_WRITE 0x02
#define FD_CLOSE 0x20
#define WSAGETSELECTEVENT(l) LOWORD(l)
#define WSAGETSELECTERROR(l) HIWORD(l)
#define WSAMAKESELECTREPLY(event, error) ((LPARAM)(((unsigned)(event) & 0xffff) | (((unsigned)(error) & 0xffff) << 16)))

struct WSADATA {
  WORD wVersion;
  WORD wHighVersion;
  char szDescription[257];
  char szSystemStatus[129];
};

// A window is a procedure that receives messages; that is all the engine needs of one.
struct PosixWindow;
typedef PosixWindow* HWND;
#define CALLBACK
#define WINAPI
typedef LRESULT (*WNDPROC)(HWND, UINT, WPARAM, LPARAM);

struct MSG {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};

#define WM_NULL 0x0000
#define WM_QUIT 0x0012
#define WM_USER 0x0400
#define WM_APP 0x8000

// Global memory: fixed blocks only; GMEM_ZEROINIT fills them with zeros.
#define GMEM_FIXED 0x0000
#define GMEM_ZEROINIT 0x0040
#define GPTR (GMEM_FIXED | GMEM_ZEROINIT)

// Host lookups answer from a resolver cache, as Winsock's do (posix/resolver.cpp), and a failed
// connect drops the answers that led to it. Function-like macros, so that only calls are renamed.
hostent* PosixGetHostByName(const char* name);
hostent* PosixGetHostByAddr(const void* address, socklen_t length, int type);
int PosixConnect(int s, const sockaddr* address, socklen_t length);
#define gethostbyname(name) PosixGetHostByName(name)
#define gethostbyaddr(address, length, type) PosixGetHostByAddr(address, length, type)
#define connect(s, address, length) PosixConnect(s, address, length)

int WSAStartup(WORD versionRequested, WSADATA* data);
int WSACleanup();
int WSAGetLastError();
int closesocket(SOCKET s);
int WSAAsyncSelect(SOCKET s, HWND window, UINT message, long events);

HGLOBAL GlobalAlloc(UINT flags, size_t bytes);
HGLOBAL GlobalFree(HGLOBAL block);

// Windows of our own making: CreatePosixWindow stands in for RegisterClass + CreateWindow.
HWND CreatePosixWindow(WNDPROC procedure);
void DestroyPosixWindow(HWND window);

BOOL PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Calls the window's procedure at once; for a window of the calling thread only.
LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// From the window's own thread, calls its procedure at once. From any other thread, hands the
// message over and returns: as under Windows, the window's thread runs it inside its next
// GetMessage or PeekMessage, whatever their filter, before any posted message is looked at.
BOOL SendNotifyMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Waits for the next message, turning socket readiness into notifications. Returns 0 on WM_QUIT.
// As on Windows, a window (or none: any) and a range of message numbers (0, 0: any) filter it.
BOOL GetMessage(MSG* msg, HWND window, UINT filterMin, UINT filterMax);
// Looks at (PM_NOREMOVE) or takes (PM_REMOVE) the first waiting message that passes the same
// filter, without blocking; returns FALSE when there is none.
BOOL PeekMessage(MSG* msg, HWND window, UINT filterMin, UINT filterMax, UINT remove);
// Waits until a message is queued or the time is up (WAIT_OBJECT_0 + count or WAIT_TIMEOUT);
// only the form without handles (count 0) is served.
DWORD MsgWaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds, DWORD wakeMask);
#define WAIT_OBJECT_0 0x00000000UL
#define WAIT_TIMEOUT 0x00000102UL
#define INFINITE 0xFFFFFFFFUL
#define QS_ALLINPUT 0x04FF
LRESULT DispatchMessage(const MSG* msg);
// Messages a window procedure does not handle itself: nothing to do on Linux.
LRESULT DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int exitCode);
#define PM_NOREMOVE 0x0000
#define PM_REMOVE 0x0001

// Async-signal-safe: makes a GetMessage that is waiting return a WM_NULL message.
void PosixWakeMessageLoop();
