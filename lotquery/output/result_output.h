// Accepted items on standard output, as a table, tab- or comma-separated values, or JSON lines.
#pragma once

#include <string>

#include "engine.h"

enum OutputFormat {
  FORMAT_TABLE,
  FORMAT_TSV,
  FORMAT_CSV,
  FORMAT_JSON,
};

bool ParseOutputFormat(const std::string& word, OutputFormat& format);
// How the format ends its lines: csv with CRLF everywhere (RFC 4180), the others as the system's
// text files do, CRLF on Windows and LF elsewhere.
const char* ResultLineEnd(OutputFormat format);
// Whatever comes before the first item (a header line for table, tsv and csv).
std::string ResultHeader(OutputFormat format);
// One item, line end included. `titleRoom` > 0 cuts the table's title to that many bytes.
std::string ResultLine(OutputFormat format, const ItemResult& result, size_t titleRoom = 0);
// The room a table row leaves its title on a console of `columns` columns, so that the row ends
// before the last column (where a Windows console wraps at once); 0, for no cut, when the console
// is not known (a file or a pipe) or too narrow for even a few letters of the title.
size_t TableTitleRoom(int columns);
// Write and flush; false when standard output no longer takes them (a closed pipe).
bool WriteResultHeader(OutputFormat format);
bool WriteResult(OutputFormat format, const ItemResult& result, size_t titleRoom);
