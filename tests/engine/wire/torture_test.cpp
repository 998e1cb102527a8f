// Failure injection: a whole keyword search with paging and items, with each of its allocations,
// socket creations, connects, sends (failed or short) and WSAAsyncSelect calls failing in turn.
// Every run must end, with one of the engine's own error texts or cleanly, leaving nothing open
// and nothing allocated. One test per call kind.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <vector>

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

// One call kind of the sweep: a new kind of the seam is one more row of CALL_KINDS.
struct Kind {
  FaultCall call;
  const char* name;
  int leastCalls;  // what the search makes at least, so that the sweep cannot shrink unseen
};

// Start-up and two result pages at least, and a call for each of the 101 items.
const Kind CALL_KINDS[] = {
    {FAULT_GLOBAL_ALLOC, "GlobalAlloc", 3 + 101},
    {FAULT_SOCKET, "socket", 2 + 101},
    {FAULT_CONNECT, "connect", 2 + 101},
    {FAULT_SEND, "send", 2 + 101},
    {FAULT_SHORT_SEND, "short_send", 2 + 101},
    {FAULT_ASYNC_SELECT, "WSAAsyncSelect", 2 + 101},
};

// Under Wine (the Windows build) each call of the sweep costs several times what it costs
// natively, so there a fixed sample of the calls fails: the first, the last and others drawn
// with a fixed seed. Natively and under the sanitizers every call fails in turn.
#ifdef _WIN32
const int SAMPLED_CALLS = 12;
#else
const int SAMPLED_CALLS = 0;  // all
#endif

// The calls 1..calls that fail, in order: all of them, or the sample.
std::vector<int> CallsToFail(int calls, int sample) {
  std::vector<int> all;
  for (int n = 1; n <= calls; ++n) all.push_back(n);
  if (sample <= 0 || sample >= calls) return all;
  // The first and the last, then a partial Fisher-Yates draw over the rest.
  std::vector<int> chosen = {1, calls};
  std::vector<int> rest(all.begin() + 1, all.end() - 1);
  std::mt19937 draw(20011220);
  for (int k = 0; k < sample - 2; ++k) {
    size_t pick = k + draw() % (rest.size() - k);
    std::swap(rest[k], rest[pick]);
    chosen.push_back(rest[k]);
  }
  std::sort(chosen.begin(), chosen.end());
  return chosen;
}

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

class FailureInjection : public ::testing::TestWithParam<Kind> {
 protected:
  void TearDown() override { ResetFaultSeam(); }
};

TEST_P(FailureInjection, EachCallOfAWholeSearchFailsInTurn) {
  const Kind& kind = GetParam();
  WireCase c;
  std::string problem;
  ASSERT_TRUE(ParseWireCase("torture", SEARCH, c, problem)) << problem;
  c.engineMayFailToStart = true;
  RunWithFailure(c, kind, 0);
  int calls = FaultCallsMade(kind.call);
  EXPECT_GE(calls, kind.leastCalls) << kind.name;
  for (int n : CallsToFail(calls, SAMPLED_CALLS)) RunWithFailure(c, kind, n);
}

INSTANTIATE_TEST_SUITE_P(EachCallKind, FailureInjection, ::testing::ValuesIn(CALL_KINDS),
                         [](const ::testing::TestParamInfo<Kind>& info) { return std::string(info.param.name); });

TEST(FailureInjectionSample, IsFixedAndHoldsTheFirstAndTheLastCall) {
  std::vector<int> sample = CallsToFail(104, 12);
  EXPECT_EQ(sample, CallsToFail(104, 12));
  ASSERT_EQ(sample.size(), 12u);
  EXPECT_EQ(sample.front(), 1);
  EXPECT_EQ(sample.back(), 104);
  EXPECT_TRUE(std::adjacent_find(sample.begin(), sample.end()) == sample.end()) << "a call drawn twice";
  EXPECT_EQ(CallsToFail(5, 0), (std::vector<int>{1, 2, 3, 4, 5}));
  EXPECT_EQ(CallsToFail(5, 12), (std::vector<int>{1, 2, 3, 4, 5}));
}

}  // namespace
