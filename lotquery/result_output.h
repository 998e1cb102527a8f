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
// Whatever comes before the first item (a header line for tsv and table); a saved search's run
// adds a column of its own (`changeColumn`) to the seven fields.
void WriteResultHeader(OutputFormat format, const char* changeColumn = nullptr);
// One item; `change` is the extra column's value (a JSON string member "change").
void WriteResult(OutputFormat format, const ItemResult& result, const char* change = nullptr);
// The seven fields as JSON object members, without the braces.
std::string JsonResultFields(const ItemResult& result);
