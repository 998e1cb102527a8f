// lotquery search: sets the engine up as a front end does, runs one search and reports it.
#include "search_command.h"

#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>

#include "event_window.h"
#include "health/item_page_watch.h"
#include "output/reporter.h"
#include "engine.h"
#include "options/search_options.h"
#include "output/search_reporter.h"

namespace {

// The help around the options' own lines, which come from the options' table.
const char USAGE_HEAD[] =
    "usage: lotquery [options] KEYWORD...          search titles for the keywords\n"
    "       lotquery --listing KIND [options]       walk a category listing\n"
    "       lotquery scrape FILE [--command CMD] [--count N]\n"
    "       lotquery scrape --health FILE...\n"
    "       lotquery save|saved|forget|run|history ...  saved searches (lotquery run --help)\n"
    "\n";
const char USAGE_TAIL[] =
    "\n"
    "Keywords are UTF-8 and reach the site in Windows-1252. A filter value of 0 (or an empty\n"
    "one) switches its filter off, as in the window programs.\n"
    "Hosts: GAVELRY_SEARCH_HOST, GAVELRY_ITEM_HOST, GAVELRY_LISTINGS_HOST (host or host:port,\n"
    "default localhost:80).\n"
    "At the end one line on standard error says how many items were shown, how many item pages\n"
    "were read and how long it took (not with --trace).\n"
    "Exit status: 0 the search ended with \"End of search\", 1 it ended through an error (or the\n"
    "output was closed), 2 bad usage, 130 interrupted by Ctrl-C (129 by SIGHUP, 143 by SIGTERM;\n"
    "the rows found until then are printed).\n";

volatile std::sig_atomic_t interrupted = 0;  // the signal that stopped the search, or 0
HWND eventWindow = nullptr;

#ifdef _WIN32
BOOL WINAPI OnConsoleControl(DWORD) {
  interrupted = SIGINT;
  WakeMessageLoop(eventWindow);
  return TRUE;
}
void CatchInterrupt() { SetConsoleCtrlHandler(OnConsoleControl, TRUE); }
#else
void OnInterrupt(int signal) {
  interrupted = signal;
  WakeMessageLoop(eventWindow);
}
// Ctrl-C, a kill and a closed terminal all stop the search the same way: what was found stays.
void CatchInterrupt() {
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) std::signal(signal, OnInterrupt);
}
#endif

using Clock = std::chrono::steady_clock;

enum LoopEnd {
  LOOP_DONE,           // no request outstanding: the search ended by itself
  LOOP_INTERRUPTED,    // Ctrl-C, SIGTERM or SIGHUP
  LOOP_TIMED_OUT,      // the connection sent nothing for the whole timeout
  LOOP_OUTPUT_CLOSED,  // standard output went away: nobody reads the rows
};

// Serves the window's messages while a request of the search is outstanding, watching how long
// the connection has been silent.
LoopEnd RunMessageLoop(const SearchReporter& reporter, double timeoutSeconds) {
  Clock::time_point heard = Clock::now();
  for (;;) {
    if (interrupted) return LOOP_INTERRUPTED;
    if (reporter.outputClosed) return LOOP_OUTPUT_CLOSED;
    if (!SearchRunning()) return LOOP_DONE;
    MSG msg;
    if (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) return LOOP_DONE;
      if (msg.message == WM_SOCKET_EVENT) heard = Clock::now();
      DispatchMessage(&msg);
      continue;
    }
    double left = timeoutSeconds - std::chrono::duration<double>(Clock::now() - heard).count();
    if (left <= 0) return LOOP_TIMED_OUT;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(std::ceil(left * 1000)), QS_ALLINPUT);
  }
}

std::string Plural(int n, const char* word) { return std::to_string(n) + " " + word + (n == 1 ? "" : "s"); }

// One line at the end: what was shown, how many item pages it took, how long.
void WriteSummary(const SearchReporter& reporter, LoopEnd end, double seconds) {
  static const char* const WHY[] = {"", ", stopped by Ctrl-C", ", stopped: no answer in time",
                                    ", stopped: standard output was closed"};
  const char* why = WHY[end];
#ifndef _WIN32
  if (end == LOOP_INTERRUPTED && interrupted == SIGTERM) why = ", stopped by SIGTERM";
  if (end == LOOP_INTERRUPTED && interrupted == SIGHUP) why = ", stopped by SIGHUP";
#endif
  std::fprintf(stderr, "%s shown, %s read (%d without a title) in %.1f s%s\n", Plural(reporter.shown, "item").c_str(),
               Plural(searchRun.nextItem, "item page").c_str(), static_cast<int>(searchRun.pagesWithoutTitle), seconds,
               why);
}

int Usage(const std::string& problem) {
  // One line that says what is wrong, and where the rest is told.
  std::fprintf(stderr, "lotquery: %s (usage: lotquery --help)\n", OneLine(problem).c_str());
  return 2;
}

}  // namespace

std::string SearchUsage() { return USAGE_HEAD + SearchOptionsHelp() + USAGE_TAIL; }

int RunSearchCommandLine(int argc, char** argv) {
  SearchOptions options;
  std::string problem;
  if (!ParseSearchOptions(argc, argv, options, problem)) return Usage(problem);
  if (options.help) {
    std::fputs(SearchUsage().c_str(), stdout);
    return 0;
  }
  if (options.version) {
    std::printf("lotquery %s\n", GAVELRY_VERSION);
    return 0;
  }
  HealthReport health;
  int status = RunSearch(options, nullptr, options.health ? &health : nullptr);
  if (options.health && status != 2) {
    WriteHealthDetails(stderr, health, "health: ");
    WriteHealthWarnings(stderr, health.tally, nullptr);
  }
  return status;
}

int RunSearch(SearchOptions options, SearchTap* tap, HealthReport* health) {
  std::string problem;
  if (!ResolveCategoryName(options, problem)) return Usage(problem);
  char hostProblem[400];
  if (!LoadHostSettings(hostProblem, sizeof hostProblem)) return Usage(hostProblem);

  Clock::time_point started = Clock::now();
  SearchReporter reporter(options.format, options.trace);
  reporter.tap = tap;
  UseReporter(&reporter);
  if (!StartEngine(options.program)) {
    if (!RunStateReady()) std::fprintf(stderr, "lotquery: not enough memory to start a search\n");
    StopEngine();
    UseReporter(nullptr);
    return 1;
  }
  ApplySearchFields(options);
  WatchItemPages(health);
  eventWindow = CreateEventWindow(SocketEventWindowProc);
  CatchInterrupt();

  PrepareSearch();
  if (options.mode == KEYWORD_MODE) SetQueryFromKeywords(options.keywords.c_str());
  if (options.mode == CATEGORY_MODE) searchSettings.listingKind = options.listingKind;
  LoopEnd end = LOOP_DONE;
  if (!tap && !WriteResultHeader(options.format)) {
    end = LOOP_OUTPUT_CLOSED;
  } else if (LaunchSearch(eventWindow, options.mode)) {
    end = RunMessageLoop(reporter, options.timeoutSeconds);
  }

  int status = searchRun.searchEnded ? 0 : 1;
  if (end == LOOP_INTERRUPTED) {
    StopSearch();
    status = INTERRUPTED_STATUS + interrupted;  // what the shell shows for that signal
  } else if (end == LOOP_TIMED_OUT) {
    EndSearchQuietly();
    char text[128];
    std::snprintf(text, sizeof text, "the server sent nothing for %g seconds; the search was stopped",
                  options.timeoutSeconds);
    reporter.OwnError(text);
    status = 1;
  } else if (end == LOOP_OUTPUT_CLOSED) {
    EndSearchQuietly();
    status = 1;
  }
  reporter.EndProgressLine();
  // A saved search's run prints nothing of its own when nothing is new: no summary there.
  if (!options.trace && !tap) WriteSummary(reporter, end, std::chrono::duration<double>(Clock::now() - started).count());
  WatchItemPages(nullptr);
  StopEngine();
  DestroyEventWindow(eventWindow);
  UseReporter(nullptr);
  return status;
}
