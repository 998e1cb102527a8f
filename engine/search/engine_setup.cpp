// Start-up and teardown of the engine, the same for lotscope, lotpage, lotquery and the tests.
#include "search/engine_setup.h"

#include "search/connection.h"
#include "search/run_state.h"

namespace {

bool networkingStarted = false;

}  // namespace

int StartEngine(ProgramKind program) {
  UseProgramTraits(program);
  networkingStarted = StartNetworking() != 0;
  SetDefaultSettings();
  InitRunState();
  return networkingStarted && RunStateReady() ? 1 : 0;
}

void StopEngine() {
  CloseConnection();
  FreeRunState();
  if (networkingStarted) WSACleanup();
  networkingStarted = false;
}
