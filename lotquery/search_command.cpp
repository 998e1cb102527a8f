// lotquery search: sets the engine up as a front end does, runs one search and reports it.
#include "search_command.h"

#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>

#ifdef _WIN32
#include <io.h>
#define isatty _isatty
#define fileno _fileno
#else
#include <unistd.h>
#endif

#include "event_window.h"
#include "item_page_watch.h"
#include "reporter.h"
#include "search/connection.h"
#include "search/dispatch.h"
#include "search/engine_setup.h"
#include "search/hosts.h"
#include "search/keyword_search.h"
#include "search/run_state.h"
#include "search/settings.h"
#include "search_options.h"
#include "text_out.h"

const char SEARCH_USAGE[] =
    "usage: lotquery [options] KEYWORD...          search titles for the keywords\n"
    "       lotquery --listing KIND [options]       walk a category listing\n"
    "       lotquery scrape FILE [--command CMD] [--count N]\n"
    "       lotquery scrape --health FILE...\n"
#ifdef _WIN32
    "       (saved searches, lotquery save/saved/forget/run/history, are not part of the Windows\n"
    "       build: it has no SQLite store; use the Linux build for them)\n"
#else
    "       lotquery save|saved|forget|run|history ...  saved searches (lotquery run --help)\n"
#endif
    "\n"
    "  --listing KIND     endtoday, newtoday, list, going, completed (or 0..4)\n"
    "  --category N       category number (required for --listing)\n"
    "  --max-price X      drop items priced above X\n"
    "  --min-feedback N   drop items whose seller has less feedback\n"
    "  --max-minutes N    drop items with more minutes left\n"
    "  --from M/D/Y       drop items ending before this date\n"
    "  --to M/D/Y         drop items ending after this date\n"
    "  --hits N           most items to collect (default 200)\n"
    "  --descriptions     search descriptions too\n"
    "  --flavor NAME      lotpage (default) or lotscope: that program's texts and defaults\n"
    "  --format F         table (default), tsv or json\n"
    "  --trace            every status, error and result as a JSON line on standard error\n"
  "  --health           after the results, on standard error: the markers and fields read on\n"
  "                     each item page, each field's extraction rate, and warnings\n"
    "\n"
    "Values are read as the window program reads its fields: a value of 0 or less (or one that\n"
    "does not start with a digit) switches its filter off.\n"
    "Hosts: GAVELRY_SEARCH_HOST, GAVELRY_ITEM_HOST, GAVELRY_LISTINGS_HOST (host or host:port,\n"
    "default localhost:80).\n"
    "Exit status: 0 the search ended with \"End of search\", 1 it ended through an error,\n"
    "2 bad usage, 130 interrupted.\n";

namespace {

volatile std::sig_atomic_t interrupted = 0;
HWND eventWindow = nullptr;

#ifdef _WIN32
BOOL WINAPI OnConsoleControl(DWORD) {
  interrupted = 1;
  WakeMessageLoop(eventWindow);
  return TRUE;
}
void CatchInterrupt() { SetConsoleCtrlHandler(OnConsoleControl, TRUE); }
#else
void OnInterrupt(int) {
  interrupted = 1;
  WakeMessageLoop(eventWindow);
}
void CatchInterrupt() { std::signal(SIGINT, OnInterrupt); }
#endif

// Reports a search: results on standard output, progress and errors on standard error.
struct SearchReporter : Reporter {
  OutputFormat format;
  bool trace;
  bool terminal;
  SearchTap* tap;
  bool ended = false;        // "End of search" was the last word
  bool progressShown = false;

  SearchReporter(OutputFormat f, bool t, SearchTap* p)
      : format(f), trace(t), terminal(isatty(fileno(stderr)) != 0), tap(p) {}

  void Status(const char* text) override {
    ended = std::strcmp(text, "End of search") == 0;
    if (trace) {
      std::fprintf(stderr, "{\"status\": %s}\n", JsonString(text).c_str());
    } else if (terminal) {
      std::string line = Utf8FromWindows1252(text);
      while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
      std::fprintf(stderr, "\r\033[K%s", line.c_str());
      progressShown = true;
    }
    std::fflush(stderr);
  }

  void Error(const char* text) override {
    ended = false;
    if (tap) tap->Error(text);
    EndProgressLine();
    if (trace) {
      std::fprintf(stderr, "{\"error\": %s}\n", JsonString(text).c_str());
    } else {
      std::fprintf(stderr, "ERROR: %s\n", Utf8FromWindows1252(text).c_str());
    }
    std::fflush(stderr);
  }

  void Result(int index) override {
    if (trace) std::fprintf(stderr, "{\"result\": %d}\n", index);
    EndProgressLine();
    if (tap) tap->Result(searchRun.results[index]);
    else WriteResult(format, searchRun.results[index]);
  }

  void EndProgressLine() {
    if (progressShown) std::fputs("\r\033[K", stderr);
    progressShown = false;
  }
};

// Serves the window's messages while a request of the search is outstanding.
void RunMessageLoop() {
  MSG msg;
  while (SearchRunning() && !interrupted) {
    if (GetMessage(&msg, nullptr, 0, 0) <= 0) break;
    DispatchMessage(&msg);
  }
}

int Usage(const std::string& problem) {
  std::fprintf(stderr, "lotquery: %s\n\n%s", problem.c_str(), SEARCH_USAGE);
  return 2;
}

}  // namespace

int RunSearchCommandLine(int argc, char** argv) {
  SearchOptions options;
  std::string problem;
  if (!ParseSearchOptions(argc, argv, options, problem)) return Usage(problem);
  if (options.help) {
    std::fputs(SEARCH_USAGE, stdout);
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

int RunSearch(const SearchOptions& options, SearchTap* tap, HealthReport* health) {
  char hostProblem[400];
  if (!LoadHostSettings(hostProblem, sizeof hostProblem)) return Usage(hostProblem);

  SearchReporter reporter(options.format, options.trace, tap);
  UseReporter(&reporter);
  if (!StartEngine(options.flavour)) {
    if (!RunStateReady()) std::fprintf(stderr, "lotquery: not enough memory to start a search\n");
    StopEngine();
    UseReporter(nullptr);
    return 1;
  }
  ApplySearchFields(options);
  WatchItemPages(health);
  eventWindow = CreateEventWindow(health ? WatchingEventWindowProc : SocketEventWindowProc);
  CatchInterrupt();

  PrepareSearch();
  if (options.mode == KEYWORD_MODE) SetQueryFromKeywords(options.keywords.c_str());
  if (options.mode == CATEGORY_MODE) searchSettings.listingKind = options.listingKind;
  if (!tap) WriteResultHeader(options.format);
  if (LaunchSearch(eventWindow, options.mode)) RunMessageLoop();

  int status = reporter.ended ? 0 : 1;
  if (interrupted) {
    StopSearch();
    status = 130;
  }
  reporter.EndProgressLine();
  if (!options.trace && reporter.terminal) {
    std::fprintf(stderr, "%d item%s found%s\n", static_cast<int>(searchRun.resultCount),
                 searchRun.resultCount == 1 ? "" : "s", interrupted ? " before the search was stopped" : "");
  }
  WatchItemPages(nullptr);
  StopEngine();
  DestroyEventWindow(eventWindow);
  UseReporter(nullptr);
  return status;
}
