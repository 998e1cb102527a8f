// lotquery scrape FILE [--command CMD] [--count N]: load, walk, dump, as a search does per item page.
#include "scrape_command.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "health/page_health.h"
#include "platform.h"
#include "output/reporter.h"
#include "engine.h"

namespace {

const char USAGE[] =
    "usage: lotquery scrape FILE [--command CMD] [--count N]\n"
    "       lotquery scrape --health FILE...\n"
    "  Loads FILE, walks it with the item page command (or CMD) and prints the scrape record.\n"
    "  --command CMD  scrape command to run instead of the item page command (\"\" is allowed)\n"
    "  --count N      slots of each table to print (default 9)\n"
    "  --health       for each FILE, the markers found and the fields read by the item page\n"
    "                 command; then each field's extraction rate over the files, and warnings\n";

// The scrape front end has no status line; errors go to standard error as they happen.
struct ScrapeReporter : Reporter {
  void Status(const char*) override {}
  void Error(const char* text) override { std::fprintf(stderr, "ERROR: %s\n", text); }
  void Result(int) override {}
};

int Usage(const char* problem) {
  if (problem) std::fprintf(stderr, "lotquery scrape: %s\n", problem);
  std::fputs(USAGE, stderr);
  return 2;
}

bool ParseCount(const char* text, int& count) {
  int32_t cursor = 0;
  int32_t value = ReadInteger(text, cursor);
  if (cursor == 0 || text[cursor] != '\0') return false;
  count = value;
  return true;
}

// What stopped a page from loading, for the one line that says so.
struct LoadProblem {
  const char* step = "open";  // "open", "tell the size of" or "read"
  int why = 0;                // errno
};

// One byte more than the file holds, zero-filled, so the text always ends with a NUL; size is
// what the block holds before that NUL. A file that cannot be opened or sized gets an empty
// block (the loader then finds the same problem), and problem says what stopped it.
char* AllocatePageBlock(const char* fileName, int32_t& size, LoadProblem& problem) {
  size = 0;
  if (FILE* f = std::fopen(fileName, "r")) {
    // A folder opens but cannot be read: that is the reason to give, not its size.
    bool readable = std::fgetc(f) != EOF || !std::ferror(f);
    if (!readable) problem = {"read", errno};
    std::rewind(f);
    if (readable && (size = FileSize(f)) < 0) problem = {"tell the size of", errno};
    std::fclose(f);
  } else {
    problem = {"open", errno};
  }
  if (size < 0) size = 0;
  return static_cast<char*>(GlobalAlloc(GPTR, static_cast<size_t>(size) + 1));
}

// The page of a file in a block of its own (GlobalFree), or nullptr after saying why not.
char* LoadPage(const char* fileName) {
  int32_t size = 0;
  LoadProblem problem;
  char* block = AllocatePageBlock(fileName, size, problem);
  if (!block) {
    std::fputs("lotquery scrape: not enough memory for the page\n", stderr);
    return nullptr;
  }
  // The page is read within the block sized for it, even if the file has grown since; a file
  // that could not be sized is not taken for an empty page, whatever a second look says.
  if (!LoadWholeFile(fileName, block, size) || problem.why) {
    if (!problem.why) problem = {"read", errno};
    std::fprintf(stderr, "lotquery scrape: cannot %s \"%s\": %s\n", problem.step, fileName, std::strerror(problem.why));
    GlobalFree(block);
    return nullptr;
  }
  return block;
}

// The health report over saved pages: each file walked as a search walks an item page. A file
// that cannot be read makes the status 1; the others are still reported.
int RunHealthOverFiles(const std::vector<const char*>& files) {
  HealthReport report;
  int status = 0;
  for (const char* fileName : files) {
    char* block = LoadPage(fileName);
    if (!block) {
      status = 1;
      continue;
    }
    report.AddPage(fileName, block);
    GlobalFree(block);
  }
  WriteHealthDetails(stdout, report, "");
  WriteHealthWarnings(stdout, report.tally, nullptr);
  return status;
}

}  // namespace

int RunScrapeCommandLine(int argc, char** argv) {
  const char* command = ITEM_PAGE_COMMAND;
  int count = 9;
  bool health = false, commandGiven = false;
  std::vector<const char*> files;
  for (int i = 0; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::fputs(USAGE, stdout);
      return 0;
    }
    if (arg == "--health") {
      health = true;
    } else if (arg == "--command" || arg == "--count") {
      if (i + 1 >= argc) return Usage((arg + " needs a value").c_str());
      const char* value = argv[++i];
      if (arg == "--command") {
        command = value;
        commandGiven = true;
      } else if (!ParseCount(value, count)) {
        return Usage("--count takes a whole number");
      }
    } else if (arg.size() > 1 && arg[0] == '-') {
      return Usage(("unknown option " + arg).c_str());
    } else {
      files.push_back(argv[i]);
    }
  }
  if (files.empty()) return Usage("FILE is missing");

  ScrapeReporter reporter;
  UseReporter(&reporter);
  if (health) {
    if (commandGiven) return Usage("--health reads with the item page command; leave out --command");
    return RunHealthOverFiles(files);
  }
  if (files.size() > 1) return Usage("only one FILE");
  char* block = LoadPage(files[0]);
  if (!block) return 1;
  LoadItemPageCommand(scrapeRecord, block);
  scrapeRecord.command = command;
  ClearScrapeRecord(scrapeRecord);
  RunScrapeCommand(scrapeRecord);
  DumpScrapeRecord(scrapeRecord, count);
  std::fflush(stdout);
  GlobalFree(block);
  return 0;
}
