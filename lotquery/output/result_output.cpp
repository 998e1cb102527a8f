// The output formats of lotquery's results.
#include "output/result_output.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "result_text.h"
#include "string_printf.h"
#include "output/text_out.h"

namespace {

// The shortest text that reads back as the same 32-bit price; JSON has no infinity or NaN, so a
// price too large for a number is null.
std::string JsonNumber(float value) {
  if (!std::isfinite(value)) return "null";
  char text[64];
  for (int precision = 6; precision <= 9; ++precision) {
    std::snprintf(text, sizeof text, "%.*g", precision, static_cast<double>(value));
    if (static_cast<float>(std::strtod(text, nullptr)) == value) break;
  }
  return text;
}

// A tab-separated field holds no tab or line break; they become blanks.
std::string TsvField(const char* title) {
  std::string text = TerminalSafeUtf8(title);
  for (char& c : text) {
    if (c == '\t' || c == '\n' || c == '\r') c = ' ';
  }
  return text;
}

// RFC 4180: a field with a comma, a quote or a line break is quoted, its quotes doubled.
std::string CsvField(const std::string& text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string quoted = "\"";
  for (char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + "\"";
}

// The table's columns before the title, which takes the rest of the line, and their width.
#define TABLE_COLUMNS "%-10s %12s %5s %-16s %-10s %8s  "
const int TABLE_COLUMNS_WIDTH = 10 + 1 + 12 + 1 + 5 + 1 + 16 + 1 + 10 + 1 + 8 + 2;
// Fewer letters than this of a title say too little: the row is left to wrap.
const int LEAST_TITLE_ROOM = 5;

#ifdef _WIN32
const char TEXT_LINE_END[] = "\r\n";  // Notepad before Windows 10 shows a file of bare LFs as one line
#else
const char TEXT_LINE_END[] = "\n";
#endif

bool Written(const std::string& text) {
  std::fputs(text.c_str(), stdout);
  return std::fflush(stdout) == 0 && !std::ferror(stdout);
}

}  // namespace

bool ParseOutputFormat(const std::string& word, OutputFormat& format) {
  if (word == "table") format = FORMAT_TABLE;
  else if (word == "tsv") format = FORMAT_TSV;
  else if (word == "csv") format = FORMAT_CSV;
  else if (word == "json") format = FORMAT_JSON;
  else return false;
  return true;
}

const char* ResultLineEnd(OutputFormat format) { return format == FORMAT_CSV ? "\r\n" : TEXT_LINE_END; }

std::string ResultHeader(OutputFormat format) {
  const char* end = ResultLineEnd(format);
  switch (format) {
    case FORMAT_TSV: return std::string("itemNumber\ttitle\tprice\tbids\tminutesLeft\tendDate\tfeedback") + end;
    case FORMAT_CSV: return std::string("itemNumber,title,price,bids,minutesLeft,endDate,feedback") + end;
    case FORMAT_TABLE:
      return StringPrintf(TABLE_COLUMNS "Title", "Item", "Price", "Bids", "Time to end", "End date", "Feedback") + end;
    case FORMAT_JSON: break;
  }
  return "";
}

size_t TableTitleRoom(int columns) {
  int room = columns - 1 - TABLE_COLUMNS_WIDTH;
  return room >= LEAST_TITLE_ROOM ? static_cast<size_t>(room) : 0;
}

std::string ResultLine(OutputFormat format, const ItemResult& r, size_t titleRoom) {
  const char* end = ResultLineEnd(format);
  switch (format) {
    case FORMAT_TSV:
      return StringPrintf("%d\t", r.itemNumber) + TsvField(r.title) +
             StringPrintf("\t%.2f\t%d\t%d\t%d\t%d", static_cast<double>(r.price), r.bids, r.minutesLeft, r.endDate,
                    r.feedback) + end;
    case FORMAT_CSV:
      return StringPrintf("%d,", r.itemNumber) + CsvField(TerminalSafeUtf8(r.title)) +
             StringPrintf(",%.2f,%d,%d,%d,%d", static_cast<double>(r.price), r.bids, r.minutesLeft, r.endDate,
                    r.feedback) + end;
    case FORMAT_JSON:
      return "{\"title\": " + JsonString(r.title) + ", \"price\": " + JsonNumber(r.price) +
             StringPrintf(", \"bids\": %d, \"itemNumber\": %d, \"minutesLeft\": %d, \"endDate\": %d, \"feedback\": %d}",
                    r.bids, r.itemNumber, r.minutesLeft, r.endDate, r.feedback) + end;
    case FORMAT_TABLE: {
      char number[16], price[64], bids[16], left[48], date[48], feedback[16];
      std::snprintf(number, sizeof number, "%d", r.itemNumber);
      FormatPrice(price, sizeof price, r.price);
      std::snprintf(bids, sizeof bids, "%d", r.bids);
      FormatTimeLeft(left, sizeof left, r.minutesLeft);
      FormatEndDate(date, sizeof date, r.endDate);
      std::snprintf(feedback, sizeof feedback, "%d", r.feedback);
      std::string title = TsvField(r.title);
      if (titleRoom > 0) title = CutUtf8(title, titleRoom);
      return StringPrintf(TABLE_COLUMNS, number, price, bids, left, date, feedback) + title + end;
    }
  }
  return "";
}

bool WriteResultHeader(OutputFormat format) { return Written(ResultHeader(format)); }

bool WriteResult(OutputFormat format, const ItemResult& result, size_t titleRoom) {
  return Written(ResultLine(format, result, titleRoom));
}
