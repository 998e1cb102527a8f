// A saved search's lines: the result lines of every format with the change mark added, and for
// its history the run and the time each item was seen as well.
#pragma once

#include <cstdint>
#include <string>

#include "saved/change_marks.h"
#include "output/result_output.h"

std::string MarkedHeader(OutputFormat format);
// The result's line with "change" added: a last column (a first one in the table), or a member.
std::string MarkedLine(OutputFormat format, const MarkedItem& item);
std::string HistoryHeader(OutputFormat format);
// The marked line with the run and its time first (tsv, csv and json).
std::string HistoryLine(OutputFormat format, int64_t run, const std::string& seenAt, const MarkedItem& item);
