// The request protocol of one connection, apart from sockets: one-line requests ("GET path\n",
// answered with the page alone and a close) and HTTP/1.0 and 1.1 with keep-alive.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "pages/pages.h"

struct SessionLimits {
  size_t maxRequestLine = 8192;       // longer request lines are refused
  size_t maxHeaderBytes = 65536;      // all header lines of one HTTP request together
  size_t maxPendingOutput = 262144;   // no further request is taken while this much waits unsent
};

enum class SessionResult {
  WAITING,  // needs more input (or none pending): keep the connection
  CLOSE,    // write out what is queued, then close
  DONE,     // as CLOSE, and the client has said all it will: a one-line request with nothing after it
};

struct SessionHooks {
  std::function<Page(const std::string& target)> route;
  std::function<void(const std::string& line)> log;  // each request line as received
  // Each reply as the access log records it: the request line, the status and the body's size.
  std::function<void(const std::string& line, int status, size_t bytes)> access;
};

// Takes every complete request at the front of `in` (removing it), appending its reply to `out`,
// until `out` holds maxPendingOutput bytes: the rest stays in `in` for the next call.
SessionResult ProcessInput(std::string& in, std::string& out, const SessionHooks& hooks, const SessionLimits& limits);
