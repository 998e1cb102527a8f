// Failure injection: a whole keyword search with paging and items, with each of its allocations,
// socket creations, connects, sends (failed or short) and WSAAsyncSelect calls failing in turn.
// Every run must end, with one of the engine's own error texts or cleanly, leaving nothing open
// and nothing allocated.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "fault_seam.h"
#include "recording_frontend.h"
#include "wire_runner.h"

namespace {

const char SEARCH[] =
    "flavour lotpage\n"
    "keywords vase\n"
    "hits 101\n"
    "timeout 10000\n"
    "serve GET /cgi-bin/texis/ebay/results.html?*&skip=0\n"
    "  links 100 from 1000\n"
    "serve GET /cgi-bin/texis/ebay/results.html?*&skip=100\n"
    "  links 1 from 2000\n"
    "serve GET /aw-cgi/eBayISAPI.dll?ViewItem&item=*\n"
    "  item\n";

const std::set<std::string> ENGINE_ERRORS = {
    "INVALID SOCKET---NOT ENOUGH MEMORY",
    "NOT ENOUGH MEMORY FOR THE SEARCH",
    "COULD NOT CONNECT TO THE SERVER. SERVER MAYBE BUSY OR DOWN \r\n Try again later",
    "Could not connect to ebay server. Please try again later",
    "ERROR: AsyncSelect() -1",
    "WINSOCK ERROR: AsyncSelect() -1",
};

struct Kind {
  FaultCall call;
  const char* name;
};

// Runs the search with the nth call of the kind failing (0: none); failures go to the test.
void RunWithFailure(const WireCase& c, const Kind& kind, int n) {
  ResetFaultSeam();
  FailNthCall(kind.call, n);
  WireOutcome outcome = RunWireCase(c);
  std::string run = std::string(kind.name) + " #" + std::to_string(n);
  for (const std::string& failure : outcome.failures) ADD_FAILURE() << run << ": " << failure;
  std::vector<std::string> errors = RecordedErrors();
  for (const std::string& e : errors) {
    if (!ENGINE_ERRORS.count(e)) ADD_FAILURE() << run << ": an error box that is not the engine's: \"" << e << "\"";
  }
  std::vector<std::string> statuses = RecordedStatuses();
  if (errors.empty() && (statuses.empty() || statuses.back() != "End of search"))
    ADD_FAILURE() << run << ": no error and no \"End of search\" either";
  if (!outcome.failures.empty()) std::fprintf(stderr, "%s", outcome.transcript.c_str());
}

TEST(FailureInjection, EachCallOfAWholeSearchFailsInTurn) {
  WireCase c;
  std::string problem;
  ASSERT_TRUE(ParseWireCase("torture", SEARCH, c, problem)) << problem;
  c.engineMayFailToStart = true;
  const Kind kinds[] = {{FAULT_GLOBAL_ALLOC, "GlobalAlloc"},
                        {FAULT_SOCKET, "socket"},
                        {FAULT_CONNECT, "connect"},
                        {FAULT_SEND, "send"},
                        {FAULT_SHORT_SEND, "short send"},
                        {FAULT_ASYNC_SELECT, "WSAAsyncSelect"}};
  for (const Kind& kind : kinds) {
    RunWithFailure(c, kind, 0);
    int calls = FaultCallsMade(kind.call);
    // Start-up and two result pages at least, and a call for each of the 101 items.
    EXPECT_GE(calls, kind.call == FAULT_GLOBAL_ALLOC ? 3 + 101 : 2 + 101) << kind.name;
    for (int n = 1; n <= calls; ++n) RunWithFailure(c, kind, n);
  }
  ResetFaultSeam();
}

}  // namespace
