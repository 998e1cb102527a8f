// Stop requests on Linux: SIGTERM and SIGINT, blocked in every thread and taken by sigwait.
#include "cli/stop_request.h"

#include <pthread.h>
#include <signal.h>

namespace {

sigset_t StopSignals() {
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGTERM);
  sigaddset(&signals, SIGINT);
  return signals;
}

}  // namespace

void CatchStopRequests() {
  // The workers inherit this mask, so the signals reach only sigwait below.
  sigset_t signals = StopSignals();
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
  signal(SIGPIPE, SIG_IGN);
}

void WaitForStopRequest() {
  sigset_t signals = StopSignals();
  int received = 0;
  sigwait(&signals, &received);
}

void StopDone() {}
