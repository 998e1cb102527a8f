// The three output formats of lotquery's results.
#include "result_output.h"

#include <cstdio>
#include <cstdlib>

#include "result_text.h"
#include "text_out.h"

namespace {

// The shortest text that reads back as the same 32-bit price.
std::string JsonNumber(float value) {
  char text[32];
  for (int precision = 6; precision <= 9; ++precision) {
    std::snprintf(text, sizeof text, "%.*g", precision, static_cast<double>(value));
    if (static_cast<float>(std::strtod(text, nullptr)) == value) break;
  }
  return text;
}

// A tab-separated field holds no tab or line break; they become blanks.
std::string TsvField(const char* title) {
  std::string text = Utf8FromWindows1252(title);
  for (char& c : text) {
    if (c == '\t' || c == '\n' || c == '\r') c = ' ';
  }
  return text;
}

const char TABLE_LAYOUT[] = "%-10s %12s %5s %-16s %-10s %8s  %s\n";

}  // namespace

bool ParseOutputFormat(const std::string& word, OutputFormat& format) {
  if (word == "table") format = FORMAT_TABLE;
  else if (word == "tsv") format = FORMAT_TSV;
  else if (word == "json") format = FORMAT_JSON;
  else return false;
  return true;
}

void WriteResultHeader(OutputFormat format, const char* changeColumn) {
  if (format == FORMAT_TSV) {
    std::fputs("itemNumber\ttitle\tprice\tbids\tminutesLeft\tendDate\tfeedback", stdout);
    if (changeColumn) std::printf("\t%s", changeColumn);
    std::fputs("\n", stdout);
  } else if (format == FORMAT_TABLE) {
    if (changeColumn) std::printf("%-6s ", "Change");
    std::printf(TABLE_LAYOUT, "Item", "Price", "Bids", "Time to end", "End date", "Seller", "Title");
  }
  std::fflush(stdout);
}

std::string JsonResultFields(const ItemResult& r) {
  char text[200];
  std::snprintf(text, sizeof text, "\"price\": %s, \"bids\": %d, \"itemNumber\": %d, \"minutesLeft\": %d, "
                "\"endDate\": %d, \"feedback\": %d", JsonNumber(r.price).c_str(), r.bids, r.itemNumber,
                r.minutesLeft, r.endDate, r.feedback);
  return "\"title\": " + JsonString(r.title) + ", " + text;
}

void WriteResult(OutputFormat format, const ItemResult& r, const char* change) {
  switch (format) {
    case FORMAT_TSV:
      std::printf("%d\t%s\t%.2f\t%d\t%d\t%d\t%d", r.itemNumber, TsvField(r.title).c_str(),
                  static_cast<double>(r.price), r.bids, r.minutesLeft, r.endDate, r.feedback);
      if (change) std::printf("\t%s", change);
      std::fputs("\n", stdout);
      break;
    case FORMAT_JSON:
      std::printf("{%s", JsonResultFields(r).c_str());
      if (change) std::printf(", \"change\": %s", JsonString(change).c_str());
      std::fputs("}\n", stdout);
      break;
    case FORMAT_TABLE: {
      if (change) std::printf("%-6s ", change);
      char number[16], price[32], bids[16], left[48], date[48], feedback[16];
      std::snprintf(number, sizeof number, "%d", r.itemNumber);
      FormatPrice(price, sizeof price, r.price);
      std::snprintf(bids, sizeof bids, "%d", r.bids);
      FormatTimeLeft(left, sizeof left, r.minutesLeft);
      FormatEndDate(date, sizeof date, r.endDate);
      std::snprintf(feedback, sizeof feedback, "%d", r.feedback);
      std::printf(TABLE_LAYOUT, number, price, bids, left, date, feedback, TsvField(r.title).c_str());
      break;
    }
  }
  std::fflush(stdout);
}
