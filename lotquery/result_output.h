// Accepted items on standard output, as a table, tab-separated values or JSON lines.
#pragma once

#include <string>

#include "search/run_state.h"

enum OutputFormat {
  FORMAT_TABLE,
  FORMAT_TSV,
  FORMAT_JSON,
};

bool ParseOutputFormat(const std::string& word, OutputFormat& format);
// Whatever comes before the first item (a header line for tsv and table).
void WriteResultHeader(OutputFormat format);
void WriteResult(OutputFormat format, const ItemResult& result);
