// How a search is reported: results on standard output, progress and errors on standard error.
#pragma once

#include <string>

#include "output/reporter.h"
#include "output/result_output.h"
#include "engine.h"

// Where a search built into another command (a saved search's run) hands its accepted items,
// in place of standard output, and its errors (still shown on standard error too).
struct SearchTap {
  virtual ~SearchTap() = default;
  virtual void Result(const ItemResult& result) = 0;
  virtual void Error(const std::string& text) = 0;
};

struct SearchReporter : Reporter {
  SearchReporter(OutputFormat format, bool trace);

  void Status(const char* text) override;
  void Error(const char* text) override;
  void Result(int index) override;
  // An error of lotquery's own (not the engine's), reported like the engine's.
  void OwnError(const std::string& text);
  void EndProgressLine();
  // " (item host 127.0.0.1:8080)": the host of the step the search was at, or nothing.
  static std::string HostSuffix();

  OutputFormat format;
  bool trace;
  int progressColumns;        // standard error's console width, where a progress line is kept; 0: none
  size_t titleRoom;           // standard output is a console: the table's titles are cut to this
  bool outputClosed = false;  // a result could not be written: standard output is gone
  int shown = 0;              // results written
  SearchTap* tap = nullptr;   // takes the results instead of standard output

 private:
  size_t progressShown = 0;  // the columns the progress line on the screen takes
};

// An error text on one line: its line breaks (and the blanks around them) become one blank.
std::string OneLine(const std::string& text);
