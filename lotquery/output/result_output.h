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
// Whatever comes before the first item (a header line for table, tsv and csv).
std::string ResultHeader(OutputFormat format);
// One item, line end included.
std::string ResultLine(OutputFormat format, const ItemResult& result);
// Write and flush; false when standard output no longer takes them (a closed pipe).
bool WriteResultHeader(OutputFormat format);
bool WriteResult(OutputFormat format, const ItemResult& result);
