// lotquery's reporter of a search: the engine's statuses, errors and results as the user sees them.
#include "output/search_reporter.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "engine.h"
#include "output/console.h"
#include "output/text_out.h"
#include "windows1252.h"

namespace {

// What each of the site's hosts is called in an error line.
struct HostRole {
  const HostSetting* host;
  const char* role;
};
const HostRole HOST_ROLES[] = {
    {&SearchHost, "search host"},
    {&ListingsHost, "listings host"},
    {&ItemHost, "item host"},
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

SearchReporter::SearchReporter(OutputFormat f, bool t)
    : format(f),
      trace(t),
      progressColumns(ConsoleColumns(stderr)),
      titleRoom(f == FORMAT_TABLE ? TableTitleRoom(ConsoleColumns(stdout)) : 0) {}

// The progress line is drawn over with a carriage return and blanks, never an escape sequence: a
// Windows console shows those as text unless the program asks it to read them, and a console of
// Windows before 10 cannot. It stays short of the last column, so that it never wraps.
void SearchReporter::Status(const char* text) {
  if (trace) {
    std::fprintf(stderr, "{\"status\": %s}\n", JsonString(text).c_str());
  } else if (progressColumns > 1) {
    std::string line = OneLine(text);
    line.resize(std::min(line.size(), static_cast<size_t>(progressColumns - 1)));  // one column a byte
    std::string shown = "\r" + TerminalSafeUtf8(line.c_str());
    if (line.size() < progressShown) shown += std::string(progressShown - line.size(), ' ');
    std::fputs(shown.c_str(), stderr);
    progressShown = std::max(progressShown, line.size());
  }
  std::fflush(stderr);
}

std::string SearchReporter::HostSuffix() {
  const HostSetting* host = searchRun.stepHost;
  for (const HostRole& r : HOST_ROLES) {
    if (r.host == host) return std::string(" (") + r.role + " " + host->name + ":" + std::to_string(host->port) + ")";
  }
  return "";
}

void SearchReporter::Error(const char* text) {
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
  if (WriteResult(format, searchRun.results[index], titleRoom)) {
    ++shown;
  } else {
    outputClosed = true;
  }
}

void SearchReporter::EndProgressLine() {
  if (progressShown > 0) std::fputs(("\r" + std::string(progressShown, ' ') + "\r").c_str(), stderr);
  progressShown = 0;
}
