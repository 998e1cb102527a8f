// The wire case runner: sets the engine up as a front end does, runs the message loop until the
// search has ended (or a safety timeout), acts at the case's hooks, and checks the outcome.
#include "wire_runner.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

#include "close_watch.h"
#include "event_window.h"
#include "fault_seam.h"
#include "recording_frontend.h"
#include "search/connection.h"
#include "search/dispatch.h"
#include "search/engine_setup.h"
#include "search/program_traits.h"
#include "search/hosts.h"
#include "search/keyword_search.h"
#include "search/run_state.h"
#include "search/search_start.h"
#include "search/setting_rules.h"
#include "search/settings.h"
#include "threads.h"

namespace {

// Plays one case against the engine and a scripted server. RunWireCase starts both and applies the
// settings; a Session then pumps window messages until the search ends or the Watchdog fires, runs
// the hooks on recorded front-end calls and tells the server which statuses were shown. Afterwards
// a Checker compares the recorded calls, the received requests and the engine's state with the
// case. The engine's state and the recorder are global, so one case must be over before the next
// begins. Failures are collected in WireOutcome, not thrown.
const int BARRIER_MS = 5000;

// Wakes the message loop once the deadline has passed, unless cancelled first.
class Watchdog {
 public:
  Watchdog(HWND window, int milliseconds) : thread_([this, window, milliseconds] {
      ScopedLock lock(mutex_);
      // Timing out with cancelled_ still false is the only way to fire. The flag is set before the
      // wake-up, because the loop blocks in GetMessage and tests Fired once it gets a message.
      if (!cancel_.WaitFor(lock, milliseconds, [this] { return cancelled_; })) {
        fired_ = true;
        WakeMessageLoop(window);
      }
    }) {}
  // The flag is set under the lock, which is released before Join because the thread needs it to
  // leave its wait. Without Join the thread could go on using destroyed members.
  ~Watchdog() {
    {
      ScopedLock lock(mutex_);
      cancelled_ = true;
    }
    cancel_.NotifyAll();
    thread_.Join();
  }
  bool Fired() {
    ScopedLock lock(mutex_);
    return fired_;
  }

 private:
  Mutex mutex_;
  Condition cancel_;
  bool cancelled_ = false;
  bool fired_ = false;
  // Declared last so that the mutex, condition and flags exist before the thread starts to use
  // them.
  Thread thread_;
};

// A refused host keeps the loopback address and gets the port nobody listens on; a named host is
// resolved by the engine but still uses the server's port. A name too long for the buffer is cut.
void SetHost(HostSetting& host, const HostChoice& choice, int serverPort, int refusedPort) {
  std::snprintf(host.name, sizeof host.name, "%s", choice.kind == HostChoice::NAMED ? choice.name.c_str() : "127.0.0.1");
  host.port = choice.kind == HostChoice::REFUSED ? refusedPort : serverPort;
}

// What the front ends do when a control loses the focus, through the engine's own rules.
void ApplyFilters(const WireCase& c) {
  for (const auto& f : c.filters) {
    // Computed for each filter, though only the whole-number ones use it; the price is parsed
    // again as a double to keep its decimals.
    int32_t v = static_cast<int32_t>(std::strtol(f.second.c_str(), nullptr, 10));
    if (f.first == "descriptions") {
      ApplyTitleOnly(false);
    } else if (f.first == "max-price") {
      ApplyMaxPrice(std::strtod(f.second.c_str(), nullptr));
    } else if (f.first == "min-feedback") {
      ApplyMinFeedback(v);
    } else if (f.first == "max-minutes") {
      ApplyMaxMinutes(v);
    } else if (f.first == "from") {
      ApplyDateFrom(v);
    } else if (f.first == "to") {
      ApplyDateTo(v);
    }
  }
}

// The message by which another thread hands a sent hook (its index in wParam) to the window.
const UINT WM_RUN_HOOK = WM_APP + 1;

struct Session;
// The window procedure is a plain function, so this is its way to the Session. It is set only
// while Loop runs; a hook message handled at another time does nothing.
Session* runningSession = nullptr;
LRESULT CALLBACK RunnerWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Holds the progress of one run. hooked and published are positions in the recorder's list of
// calls, and they only grow, so a call is neither acted on nor published twice.
struct Session {
  const WireCase& c;
  ScriptServer& server;
  HWND window;
  WireOutcome& out;
  size_t hooked = 0;     // calls looked at by the hooks
  size_t published = 0;  // calls told to the server
  std::map<std::string, int> statusSeen;
  std::map<std::string, int> errorSeen;
  // Counted apart from statusSeen because the same status is met twice: inside ShowStatus, and
  // later when Settle reaches the recorded call.
  std::map<std::string, int> sentStatusSeen;
  int serverPort = 0;
  // One flag for each entry of c.hooks, with the same index. Loop sizes it before the first
  // search, since the error and status actions index it.
  std::vector<bool> fired;
  // The handle from before the last search or stop, which "post previous" uses to name a socket
  // the engine has moved on from.
  SOCKET previous = 0;

  Session(const WireCase& wireCase, ScriptServer& scripted, HWND w, WireOutcome& outcome)
      : c(wireCase), server(scripted), window(w), out(outcome) {}

  void Publish(size_t upTo) {
    const auto& calls = RecordedCalls();
    for (; published < upTo && published < calls.size(); ++published) {
      if (calls[published].kind == FrontEndCall::STATUS) server.NoteStatus(calls[published].text);
    }
  }

  void Search(const std::string& keywords, bool keywordMode) {
    // Taken before the launch, which can replace the handle.
    previous = searchRun.socketHandle;
    if (!PrepareSearch()) return;
    if (keywordMode) SetQueryFromKeywords(keywords.c_str());
    LaunchSearch(window, keywordMode ? KEYWORD_MODE : CATEGORY_MODE);
  }

  // Inside ShowError: the hooks of that error act, then the box serves what is queued, as a
  // modal box's own message loop does.
  void InsideErrorBox(const std::string& text) {
    // Counts the boxes by text, so a hook on "TEXT #2" acts on the second box with that text and
    // ignores boxes with other texts in between.
    int seen = ++errorSeen[text];
    bool acted = false;
    for (size_t i = 0; i < c.hooks.size(); ++i) {
      const Hook& h = c.hooks[i];
      if (!h.insideErrorBox || fired[i] || h.status != text || h.occurrence != seen) continue;
      fired[i] = true;
      acted = true;
      for (const HookAction& a : h.actions) Act(a);
    }
    // Messages are drained only if a hook acted; otherwise they stay queued for the outer loop.
    // This dispatches to the engine while its ShowError call is still on the stack.
    if (acted) {
      while (DrainOne()) {
      }
    }
  }

  // Inside ShowStatus: a sent hook of that status is sent to the window from another thread; the
  // engine runs it when it next looks at its messages.
  void InsideStatus(const std::string& text) {
    int seen = ++sentStatusSeen[text];
    for (size_t i = 0; i < c.hooks.size(); ++i) {
      const Hook& h = c.hooks[i];
      if (!h.sent || fired[i] || h.status != text || h.occurrence != seen) continue;
      fired[i] = true;
      // A copy, so that the thread's lambda captures the window handle and not the Session.
      HWND to = window;
      // It has to be another thread: SendNotifyMessage to a window of the calling thread runs the
      // window procedure at once, while from a different thread it returns immediately and the
      // message waits until the window's thread looks for messages.
      Thread sender([to, i] {
#ifdef _WIN32
        SendNotifyMessageA(to, WM_RUN_HOOK, static_cast<WPARAM>(i), 0);
#else
        SendNotifyMessage(to, WM_RUN_HOOK, static_cast<WPARAM>(i), 0);
#endif
      });
      // Cannot block on the engine, since the sender does not wait for the message to be handled.
      // After it the message is certain to have been sent before ShowStatus returns.
      sender.Join();
    }
  }

  void RunSentHook(size_t i) {
    if (i < c.hooks.size()) {
      for (const HookAction& a : c.hooks[i].actions) Act(a);
    }
  }

  void Act(const HookAction& a) {
    switch (a.kind) {
      case HookAction::STOP:
        previous = searchRun.socketHandle;
        StopSearch();
        break;
      case HookAction::SEARCH:
        // A hook with its own keywords searches in keyword mode even when the case itself is a
        // listing search.
        Search(a.hasKeywords ? a.keywords : c.keywords, a.hasKeywords || c.keywordMode);
        break;
      case HookAction::HOSTS_SERVER:
        // Points all three roles at the scripted server, so a search that began with refused or
        // named hosts can be repeated with working ones.
        for (HostSetting* host : {&SearchHost, &ItemHost, &ListingsHost}) {
          std::snprintf(host->name, sizeof host->name, "127.0.0.1");
          host->port = serverPort;
        }
        break;
      case HookAction::RESIZE: ResizeRun(a.number); break;
      case HookAction::WAIT_SERVED:
        // Settle publishes a status only after its hooks have acted. Here the server must hear of
        // it earlier: a reply that awaits this status would otherwise never finish, and the wait
        // below would run out.
        Publish(hooked);
        if (!server.WaitServed(a.number, BARRIER_MS))
          out.failures.push_back("hook: the server did not finish " + std::to_string(a.number) + " connections");
        break;
      case HookAction::POST: {
        // "other" is a number 1000 above the current handle, so the notification names a socket
        // that is not the current one.
        SOCKET s = a.target == HookAction::CURRENT ? searchRun.socketHandle
                   : a.target == HookAction::PREVIOUS ? previous
                                                      : searchRun.socketHandle + 1000;
        PostMessage(window, WM_SOCKET_EVENT, static_cast<WPARAM>(s), WSAMAKESELECTREPLY(a.number, 0));
        break;
      }
    }
  }

  // Looks at each new front-end call: first the hooks act on it, then the server hears of it.
  void Settle() {
    // The size is read anew in each pass, because an action can make the engine record further
    // calls; these are handled in the same run of the loop.
    while (hooked < RecordedCalls().size()) {
      FrontEndCall call = RecordedCalls()[hooked++];
      if (call.kind == FrontEndCall::STATUS) {
        int seen = ++statusSeen[call.text];
        for (size_t i = 0; i < c.hooks.size(); ++i) {
          if (c.hooks[i].insideErrorBox || c.hooks[i].sent || fired[i] || c.hooks[i].status != call.text || c.hooks[i].occurrence != seen)
            continue;
          fired[i] = true;
          for (const HookAction& a : c.hooks[i].actions) Act(a);
        }
      }
      // Comes after the hooks, so a server step waiting for this status goes on only when they
      // have acted.
      Publish(hooked);
    }
  }

  // Handles what is already queued without waiting; false when nothing was.
  bool DrainOne() {
    MSG msg;
#ifdef _WIN32
    if (!PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) return false;
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
#else
    if (!PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) return false;
    DispatchMessage(&msg);
#endif
    return true;
  }

  void WaitAndDispatch() {
    MSG msg;
#ifdef _WIN32
    // GetMessage blocks until something arrives. It returns 0 for WM_QUIT and -1 for an error, and
    // neither leaves a message to dispatch.
    if (GetMessageA(&msg, nullptr, 0, 0) > 0) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
#else
    if (GetMessage(&msg, nullptr, 0, 0)) DispatchMessage(&msg);
#endif
  }

  // Runs until no connection is outstanding and nothing is left in the queue.
  bool Loop() {
    fired.assign(c.hooks.size(), false);
    Watchdog watchdog(window, c.timeoutMs);
    // Both actions and runningSession are in place before Search, which may show a status or an
    // error before it returns.
    SetErrorBoxAction([this](const std::string& text) { InsideErrorBox(text); });
    SetStatusAction([this](const std::string& text) { InsideStatus(text); });
    runningSession = this;
    Search(c.keywords, c.keywordMode);
    while (!watchdog.Fired()) {
      Settle();
      if (!SearchRunning()) {
        // With no search running, leftover messages are still handled one by one, as one of them
        // may start a new search or make front-end calls.
        if (DrainOne()) continue;
        // PeekMessage also runs messages sent from other threads, even when it then reports an
        // empty queue. A sent hook may thus have acted just now, so new calls are looked at and
        // the search is tested once more.
        Settle();
        if (!SearchRunning()) break;
      }
      WaitAndDispatch();
    }
    // The actions capture this Session and must not outlive it.
    SetErrorBoxAction(nullptr);
    SetStatusAction(nullptr);
    runningSession = nullptr;
    return !watchdog.Fired();
  }
};

LRESULT CALLBACK RunnerWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_RUN_HOOK) {
    if (runningSession) runningSession->RunSentHook(static_cast<size_t>(wParam));
    return 0;
  }
  return SocketEventWindowProc(window, message, wParam, lParam);
}

// Written in the same form as ExpectedText, so that both sides of a failure message can be
// compared by eye.
std::string CallText(const FrontEndCall& call) {
  if (call.kind == FrontEndCall::RESULT) return "result " + std::to_string(call.index);
  return std::string(call.kind == FrontEndCall::STATUS ? "status " : "error ") + Escape(call.text);
}

std::string ExpectedText(const ExpectedCall& call) {
  if (call.kind == ExpectedCall::RESULT) return "result " + std::to_string(call.index);
  return std::string(call.kind == ExpectedCall::STATUS ? "status " : "error ") + Escape(call.text);
}

// Results are matched by index alone, statuses and errors by kind and exact text.
bool Same(const ExpectedCall& e, const FrontEndCall& a) {
  if (e.kind == ExpectedCall::RESULT) return a.kind == FrontEndCall::RESULT && a.index == e.index;
  FrontEndCall::Kind kind = e.kind == ExpectedCall::STATUS ? FrontEndCall::STATUS : FrontEndCall::ERROR_BOX;
  return a.kind == kind && a.text == e.text;
}

std::string RequestText(const ReceivedRequest& r) { return r.bytes.empty() ? "(none)" : r.bytes; }

// Reads the recorder and the engine's global run state, so it has to run after the search and
// before StopEngine.
struct Checker {
  const WireCase& c;
  const std::vector<ReceivedRequest>& requests;
  WireOutcome& out;
  long blocksBefore;

  // Blocks the engine holds once the search has ended: the reply buffer, the two arrays and the
  // titles it keeps.
  void LiveBlocks(const Check& check) {
    // Counted from the level before StartEngine, so blocks that were live earlier do not matter.
    long held = LiveGlobalBlocks() - blocksBefore;
    if (held != check.number)
      Fail(check, "the engine holds " + std::to_string(held) + " blocks, expected " + std::to_string(check.number));
  }

  void Fail(const Check& check, const std::string& what) {
    out.failures.push_back("line " + std::to_string(check.line) + ": " + what);
  }

  void Requests(const Check& check) {
    // Runs to the end of the longer list, so a missing request and a surplus one both count as
    // differences. Only the first is reported, since one shift would make all later positions
    // differ.
    for (size_t i = 0; i < check.lines.size() || i < requests.size(); ++i) {
      std::string want = i < check.lines.size() ? check.lines[i] : "";
      // A case line leaves out the request's final newline, which is added here. "(none)" stands
      // for a connection that sent nothing and stays as it is.
      if (want != "(none)" && i < check.lines.size()) want += "\n";
      std::string got = i < requests.size() ? RequestText(requests[i]) : "";
      if (i < check.lines.size() && i < requests.size() && want == got) continue;
      Fail(check, "request " + std::to_string(i + 1) + " (of " + std::to_string(requests.size()) + " received, " +
                      std::to_string(check.lines.size()) + " expected): expected " +
                      (i < check.lines.size() ? "\"" + Escape(want) + "\"" : "none") + ", got " +
                      (i < requests.size() ? "\"" + Escape(got) + "\"" : "none"));
      return;
    }
  }

  void CallsExact(const Check& check) {
    const auto& calls = RecordedCalls();
    for (size_t i = 0; i < check.calls.size() || i < calls.size(); ++i) {
      if (i < check.calls.size() && i < calls.size() && Same(check.calls[i], calls[i])) continue;
      Fail(check, "call " + std::to_string(i + 1) + ": expected " +
                      (i < check.calls.size() ? ExpectedText(check.calls[i]) : "no more calls") + ", got " +
                      (i < calls.size() ? CallText(calls[i]) : "no more calls"));
      return;
    }
  }

  // Other calls may come in between: against A, B, A, C the list A, C passes and C, B fails.
  void CallsInOrder(const Check& check) {
    const auto& calls = RecordedCalls();
    size_t at = 0;
    for (const ExpectedCall& e : check.calls) {
      while (at < calls.size() && !Same(e, calls[at])) ++at;
      if (at == calls.size()) {
        Fail(check, "expected " + ExpectedText(e) + " (in this order) but it did not come");
        return;
      }
      // Steps past the match, so that one recorded call cannot satisfy two expected ones.
      ++at;
    }
  }

  void Errors(const Check& check) {
    std::vector<std::string> got = RecordedErrors();
    if (got == check.lines) return;
    std::string g, w;
    for (const auto& e : got) g += " \"" + Escape(e) + "\"";
    for (const auto& e : check.lines) w += " \"" + Escape(e) + "\"";
    Fail(check, "error boxes: expected" + (w.empty() ? std::string(" none") : w) + ", got" + (g.empty() ? std::string(" none") : g));
  }

  void LastStatus(const Check& check) {
    std::vector<std::string> statuses = RecordedStatuses();
    std::string got = statuses.empty() ? "(no status)" : statuses.back();
    if (got != check.text) Fail(check, "last status: expected \"" + Escape(check.text) + "\", got \"" + Escape(got) + "\"");
  }

  void StatusCount(const Check& check) {
    int n = 0;
    for (const auto& s : RecordedStatuses()) n += s == check.text;
    if (n != check.number)
      Fail(check, "status \"" + Escape(check.text) + "\" shown " + std::to_string(n) + " times, expected " +
                      std::to_string(check.number));
  }

  void Results(const Check& check) {
    std::vector<int> indexes = RecordedResults();
    if (searchRun.resultCount != check.number)
      Fail(check, "resultCount " + std::to_string(searchRun.resultCount) + ", expected " + std::to_string(check.number));
    bool consecutive = static_cast<int>(indexes.size()) >= check.number;
    // An earlier search in the same case may have added results too. With the indexes 0, 1, 2, 0,
    // 1 and an expected count of 2, from is 3 and the last two must be 0 and 1. The size test
    // above keeps from from going negative.
    int from = static_cast<int>(indexes.size()) - check.number;  // the last search's calls
    for (int i = 0; consecutive && i < check.number; ++i) consecutive = indexes[from + i] == i;
    if (!consecutive) Fail(check, "ResultAdded was not called with 0.." + std::to_string(check.number - 1) + " in order");
  }

  void Result(const Check& check) {
    int i = check.number;
    // Checked before the array is indexed; a result that does not exist is a failure of the case,
    // not a crash.
    if (i < 0 || i >= searchRun.resultCount) {
      Fail(check, "no result " + std::to_string(i) + " (resultCount " + std::to_string(searchRun.resultCount) + ")");
      return;
    }
    const ItemResult& r = searchRun.results[i];
    for (const auto& f : check.fields) {
      std::string got;
      if (f.first == "title") {
        // A null title reads as "(none)", which a case can also expect.
        got = r.title ? r.title : "(none)";
      } else if (f.first == "price") {
        // Compared as floats: to_string would print 9.99 as "9.990000", which never equals the
        // text in the case. On a match the expected text itself is taken, so the comparison below
        // passes.
        got = r.price == static_cast<float>(std::strtod(f.second.c_str(), nullptr)) ? f.second : std::to_string(r.price);
      } else if (f.first == "item") {
        got = std::to_string(r.itemNumber);
      } else if (f.first == "bids") {
        got = std::to_string(r.bids);
      } else if (f.first == "minutes") {
        got = std::to_string(r.minutesLeft);
      } else if (f.first == "end") {
        got = std::to_string(r.endDate);
      } else if (f.first == "feedback") {
        got = std::to_string(r.feedback);
      } else {
        // A misspelt field cannot pass unnoticed unless the case expects this very text.
        got = "(unknown field)";
      }
      if (got != f.second) Fail(check, "result " + std::to_string(i) + " " + f.first + ": expected " + f.second + ", got " + got);
    }
  }

  void Run(const Check& check) {
    for (const auto& f : check.fields) {
      long got;
      if (f.first == "itemCount") {
        got = searchRun.itemCount;
      } else if (f.first == "nextItem") {
        got = searchRun.nextItem;
      } else if (f.first == "resultCount") {
        got = searchRun.resultCount;
      } else if (f.first == "listingPage") {
        got = searchRun.listingPage;
      } else if (f.first == "maxHits") {
        got = searchSettings.maxHits;
      } else if (f.first == "connected") {
        got = searchRun.connected;
      } else if (f.first == "pagesWithoutTitle") {
        got = searchRun.pagesWithoutTitle;
      } else if (f.first == "numbersSkipped") {
        got = searchRun.numbersSkipped;
      } else {
        Fail(check, "unknown run field " + f.first);
        // Skips the comparison, as got has no value here.
        continue;
      }
      if (std::to_string(got) != f.second) Fail(check, f.first + ": expected " + f.second + ", got " + std::to_string(got));
    }
  }

  // Each "N bytes read" takes at most `number` bytes more than the one before (or than 0).
  void ReadSteps(const Check& check) {
    // With a limit of 512 the counts 512, 900, 200 pass: the steps are 512 and 388, and the drop
    // to 200 is taken as a new reply that starts from 0. A repeated count fails.
    long before = 0;
    for (const auto& s : RecordedStatuses()) {
      long n = 0;
      char tail[16] = "";
      // sscanf does not tell whether literal text after the last conversion matched, so the final
      // letter is read into tail and compared. Any status of another form resets the count.
      if (std::sscanf(s.c_str(), "%ld bytes rea%15s", &n, tail) != 2 || std::strcmp(tail, "d") != 0) {
        before = 0;
        continue;
      }
      if (n < before) before = 0;
      if (n - before > check.number || n == before) {
        Fail(check, "read of " + std::to_string(n - before) + " bytes (status \"" + s + "\")");
        return;
      }
      before = n;
    }
  }

  // Runs the checks in file order and goes on after a failure, so one run reports all the checks
  // that fail.
  void All() {
    for (const Check& check : c.checks) {
      switch (check.kind) {
        case Check::REQUESTS: Requests(check); break;
        case Check::CALLS_EXACT: CallsExact(check); break;
        case Check::CALLS_IN_ORDER: CallsInOrder(check); break;
        case Check::ERRORS: Errors(check); break;
        case Check::LAST_STATUS: LastStatus(check); break;
        case Check::STATUS_COUNT: StatusCount(check); break;
        case Check::RESULTS: Results(check); break;
        case Check::RESULT: Result(check); break;
        case Check::RUN: Run(check); break;
        case Check::READ_STEPS: ReadSteps(check); break;
        case Check::LIVE_BLOCKS: LiveBlocks(check); break;
      }
    }
  }
};

std::string Transcript(const std::vector<ReceivedRequest>& requests) {
  std::string t = "front-end calls:\n";
  for (const auto& call : RecordedCalls()) t += "  " + CallText(call) + "\n";
  t += "requests received:\n";
  for (const auto& r : requests)
    t += "  " + Escape(RequestText(r)) + (r.closedByPeer ? "   [closed by the engine]" : "") + "\n";
  return t;
}

}  // namespace

WireOutcome RunWireCase(const WireCase& c) {
  WireOutcome out;
  ScriptServer server;
  // Returning here is simple because the engine has not been started and no window exists yet.
  if (!server.Start(c.rules)) {
    out.failures.push_back("the scripted server could not start");
    return out;
  }
  // A port that is bound but not listening: a connect there is refused, and nobody else takes it.
  int refusedPort = 0;
  WireSocket refused = ListenOnLoopback(refusedPort, false);

  // Each case is a program of its own: started, searched once, stopped.
  long blocksBefore = LiveGlobalBlocks();
  // StartEngine is called in either case; the flag only decides whether its failure counts. The
  // run goes on after a failed start.
  if (!StartEngine(c.flavour == "lotscope" ? PROGRAM_LOTSCOPE : PROGRAM_LOTPAGE) && !c.engineMayFailToStart)
    out.failures.push_back("the engine did not start");
  if (c.hits > 0) ApplyMaxHits(c.hits);
  // Armed after StartEngine so that calls made during start-up are not counted. The parser admits
  // six words, which leaves "async-select" for the last branch.
  for (const auto& [kind, nth] : c.injected) {
    FaultCall call = kind == "alloc" ? FAULT_GLOBAL_ALLOC : kind == "socket" ? FAULT_SOCKET
                     : kind == "connect" ? FAULT_CONNECT : kind == "send" ? FAULT_SEND
                     : kind == "short-send" ? FAULT_SHORT_SEND : FAULT_ASYNC_SELECT;
    FailNthCall(call, nth);
  }
  searchSettings.category = c.category;
  searchSettings.listingKind = c.listingKind;
  ApplyFilters(c);
  SetHost(SearchHost, c.searchHost, server.Port(), refusedPort);
  SetHost(ItemHost, c.itemHost, server.Port(), refusedPort);
  SetHost(ListingsHost, c.listingsHost, server.Port(), refusedPort);

  // Forgets what was recorded during start-up and set-up, so that the checks see the calls of the
  // search only.
  ClearRecordedCalls();
  ResetCloseWatch();
  HWND window = CreateEventWindow(RunnerWindowProc);
  Session session(c, server, window, out);
  session.serverPort = server.Port();
  bool ended = session.Loop();
  if (!ended) {
    out.failures.push_back("the search did not end within " + std::to_string(c.timeoutMs) + " ms");
    // Ends the connection of a search that ran out of time, so that the server is not left waiting
    // for it below.
    CloseConnection();
  }
  // Waits before the requests are read, so that connections still finishing can add their bytes.
  bool quiet = server.Barrier(BARRIER_MS);
  std::vector<ReceivedRequest> requests = server.Requests();
  if (!quiet) out.failures.push_back("a connection was still open at the end: the engine never closed it");
  for (const auto& p : server.Problems()) out.failures.push_back(p);
  if (DoubleCloses() > 0)
    out.failures.push_back("closesocket was called " + std::to_string(DoubleCloses()) + " times on a socket already closed");
  Checker{c, requests, out, blocksBefore}.All();
  out.transcript = Transcript(requests);
  StopEngine();
  // Done only for failures that the case file armed. The failure-injection tests arm the seam
  // themselves and read FaultCallsMade after this function returns.
  if (!c.injected.empty()) ResetFaultSeam();  // what the case armed ends with it
  // Compared after StopEngine, when everything allocated since the start should be gone;
  // LiveBlocks above looks at the same count while the engine still holds its blocks.
  if (LiveGlobalBlocks() != blocksBefore)
    out.failures.push_back(std::to_string(LiveGlobalBlocks() - blocksBefore) +
                           " blocks of the engine were not freed by StopEngine (a leak)");
  DestroyEventWindow(window);
  server.Stop();
  if (refused != NO_WIRE_SOCKET) CloseWireSocket(refused);
  return out;
}
