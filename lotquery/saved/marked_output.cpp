// Change marks, runs and times added to the result lines that result_output writes.
#include "saved/marked_output.h"

#include <cstdio>

#include "output/text_out.h"

namespace {

// The line without its end, and the end ("\n", or "\r\n" in csv).
std::string Body(const std::string& line, std::string& end) {
  size_t cut = line.size();
  while (cut > 0 && (line[cut - 1] == '\n' || line[cut - 1] == '\r')) --cut;
  end = line.substr(cut);
  return line.substr(0, cut);
}

char Separator(OutputFormat format) { return format == FORMAT_CSV ? ',' : '\t'; }

std::string ChangeColumn(const std::string& text) {
  char column[32];
  std::snprintf(column, sizeof column, "%-6s ", text.c_str());
  return column;
}

}  // namespace

std::string MarkedHeader(OutputFormat format) {
  std::string header = ResultHeader(format), end;
  if (format == FORMAT_JSON) return "";
  if (format == FORMAT_TABLE) return ChangeColumn("Change") + header;
  return Body(header, end) + Separator(format) + "change" + end;
}

std::string MarkedLine(OutputFormat format, const MarkedItem& item) {
  std::string end, body = Body(ResultLine(format, ResultFromSeen(item.item)), end);
  if (format == FORMAT_TABLE) return ChangeColumn(item.change) + body + end;
  if (format == FORMAT_JSON) {
    body.pop_back();  // the closing brace
    return body + ", \"change\": " + JsonString(item.change.c_str()) + "}" + end;
  }
  return body + Separator(format) + item.change + end;
}

std::string HistoryHeader(OutputFormat format) {
  if (format == FORMAT_JSON || format == FORMAT_TABLE) return "";
  char sep = Separator(format);
  return std::string("run") + sep + "seenAt" + sep + MarkedHeader(format);
}

std::string HistoryLine(OutputFormat format, int64_t run, const std::string& seenAt, const MarkedItem& item) {
  std::string line = MarkedLine(format, item);
  if (format == FORMAT_JSON) {
    return "{\"run\": " + std::to_string(run) + ", \"seenAt\": " + JsonString(seenAt.c_str()) + ", " + line.substr(1);
  }
  char sep = Separator(format);
  return std::to_string(run) + sep + seenAt + sep + line;
}
