// The few socket calls of the site's server, the same on Linux and Windows: one handle type and
// results that mean the same on both, so that the server's own code is one piece for both.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#ifdef _WIN32
using SocketHandle = uintptr_t;  // SOCKET
const SocketHandle NO_SOCKET = ~uintptr_t{0};
#else
using SocketHandle = int;
const SocketHandle NO_SOCKET = -1;
#endif

// Once per process before any other call (Winsock wants it); false with `error` set.
bool StartSockets(std::string& error);

// Bytes read (> 0), 0 when the peer has closed its side, IO_WOULD_BLOCK, or IO_FAILED (a reset).
const long IO_WOULD_BLOCK = -1;
const long IO_FAILED = -2;
long ReceiveSome(SocketHandle s, char* buffer, size_t size);
// Bytes written (> 0), IO_WOULD_BLOCK or IO_FAILED.
long SendSome(SocketHandle s, const char* data, size_t size);
void ShutdownSending(SocketHandle s);
void CloseSocket(SocketHandle s);

// A waiting connection, non-blocking, with the peer's IPv4 address in `peer`; NO_SOCKET when none
// waits or it could not be taken, with `outOfResources` set when descriptors or memory ran short.
SocketHandle AcceptConnection(SocketHandle listener, uint32_t& peer, bool& outOfResources);

// A non-blocking socket listening on the IPv4 `address` (host order) and `port` (0: any free one),
// whose connections get a send buffer of `sendBufferBytes` (0: the system's); NO_SOCKET with `error` set, and `inUse` when another socket holds the address, `denied` when
// the system does not let us take the port.
SocketHandle ListenOn(uint32_t address, uint16_t port, int sendBufferBytes, std::string& error, bool& inUse,
                      bool& denied);
uint16_t LocalPort(SocketHandle s);

// Dotted-quad IPv4 text ("127.0.0.1") into a host-order address, strictly; and back.
bool ParseIPv4(const std::string& text, uint32_t& address);
std::string FormatIPv4(uint32_t address);

// Once before the workers start: the allocator set up for many threads at once. On Windows every
// heap of the process is switched to the low-fragmentation heap (Windows XP's default heap takes
// one lock for every block; from Vista on the switch is the default); elsewhere nothing.
void PrepareHeapsForThreads();

// The most descriptors the process may hold open, its soft limit first raised to the hard one
// (Linux: ulimit -n); 0 where the system sets no such small limit (Windows).
long RaiseOpenFileLimit();

// How many processors the machine has (at least 1).
unsigned ProcessorCount();
