// Runs one wire case: the engine's search against the scripted server, driven by the message loop,
// then every check of the case. Each failure is one readable line.
#pragma once

#include <string>
#include <vector>

#include "wire_case.h"

struct WireOutcome {
  std::vector<std::string> failures;
  std::string transcript;  // the front-end calls and the requests, for a failing case
};

WireOutcome RunWireCase(const WireCase& c);
