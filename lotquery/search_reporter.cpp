// lotquery's reporter of a search: the engine's statuses, errors and results as the user sees them.
#include "search_reporter.h"

#include <cstdio>
#include <cstring>

#ifdef _WIN32
#include <io.h>
#define isatty _isatty
#define fileno _fileno
#else
#include <unistd.h>
#endif

#include "search/run_state.h"
#include "text_out.h"

namespace {

// The status each request procedure shows before it connects, and the host it connects to.
struct HostStep {
  const char* status;
  const char* role;
  const HostSetting* host;
};
const HostStep HOST_STEPS[] = {
    {"Attempting to connect to ebay server...", "search host", &SearchHost},
    {"Connecting to server....", "listings host", &ListingsHost},
    {"Attempting to connect to server", "item host", &ItemHost},
};

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

std::string OneLine(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size();) {
    if (!IsBlank(text[i])) {
      out += text[i++];
      continue;
    }
    size_t end = i;
    bool lineBreak = false;
    while (end < text.size() && IsBlank(text[end])) lineBreak |= text[end] == '\r' || text[end] == '\n', ++end;
    if (!lineBreak) {
      out.append(text, i, end - i);
    } else if (!out.empty() && end < text.size()) {
      out += ' ';
    }
    i = end;
  }
  return out;
}

SearchReporter::SearchReporter(OutputFormat f, bool t) : format(f), trace(t), terminal(isatty(fileno(stderr)) != 0) {}

void SearchReporter::Status(const char* text) {
  ended = std::strcmp(text, "End of search") == 0;
  for (const HostStep& step : HOST_STEPS) {
    if (std::strcmp(text, step.status) == 0) hostRole = step.role, host = step.host;
  }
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

std::string SearchReporter::HostSuffix() const {
  if (!host) return "";
  return std::string(" (") + hostRole + " " + host->name + ":" + std::to_string(host->port) + ")";
}

void SearchReporter::Error(const char* text) {
  ended = false;
  EndProgressLine();
  if (trace) {
    std::fprintf(stderr, "{\"error\": %s}\n", JsonString(text).c_str());
  } else {
    std::fprintf(stderr, "ERROR: %s%s\n", OneLine(Utf8FromWindows1252(text)).c_str(), HostSuffix().c_str());
  }
  std::fflush(stderr);
  if (tap) tap->Error(OneLine(Utf8FromWindows1252(text)) + HostSuffix());
}

void SearchReporter::OwnError(const std::string& text) {
  ended = false;
  EndProgressLine();
  if (trace) {
    std::fprintf(stderr, "{\"error\": %s}\n", JsonString((text + HostSuffix()).c_str()).c_str());
  } else {
    std::fprintf(stderr, "ERROR: %s%s\n", text.c_str(), HostSuffix().c_str());
  }
  std::fflush(stderr);
  if (tap) tap->Error(text + HostSuffix());
}

void SearchReporter::Result(int index) {
  if (trace) std::fprintf(stderr, "{\"result\": %d}\n", index);
  EndProgressLine();
  if (tap) {
    tap->Result(searchRun.results[index]);
    ++shown;
    return;
  }
  if (outputClosed) return;
  if (WriteResult(format, searchRun.results[index])) {
    ++shown;
  } else {
    outputClosed = true;
  }
}

void SearchReporter::EndProgressLine() {
  if (progressShown) std::fputs("\r\033[K", stderr);
  progressShown = false;
}
