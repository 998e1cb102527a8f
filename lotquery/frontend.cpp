// lotquery's front-end operations: they hand each call to the running command's reporter.
#include <cstdio>

#include "engine.h"
#include "output/reporter.h"

namespace {

Reporter* current = nullptr;

}  // namespace

void UseReporter(Reporter* reporter) { current = reporter; }

void ShowStatus(const char* text) {
  if (current) current->Status(text);
}

void ShowError(const char* text) {
  if (current) {
    current->Error(text);
  } else {
    std::fprintf(stderr, "ERROR: %s\n", text);
  }
}

void ResultAdded(int index) {
  if (current) current->Result(index);
}
