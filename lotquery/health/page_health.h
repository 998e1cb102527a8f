// Parse health: how well the item page command reads the pages, page by page and over a run.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "engine.h"

// The six values the command reads, in the order of a result's fields.
enum HealthField {
  FIELD_TITLE,
  FIELD_PRICE,
  FIELD_BIDS,
  FIELD_MINUTES_LEFT,
  FIELD_END_DATE,
  FIELD_FEEDBACK,
  HEALTH_FIELD_COUNT,
};
extern const char* const HEALTH_FIELD_NAMES[HEALTH_FIELD_COUNT];

// A field counts as read when every marker searched for since the previous value was found and
// a value stood where the command read it (a title of at least one byte, a number's first digit).
// So a bid count of 0 written on the page is read; a 0 that comes of a missing value is not.
struct PageHealth {
  bool markerFound[ITEM_MARKER_COUNT];
  bool fieldRead[HEALTH_FIELD_COUNT];
};

// Walks the text with the item page command one step at a time, as a search reads an item page.
PageHealth CheckItemPage(const char* text);

struct HealthTally {
  int pages = 0;
  int read[HEALTH_FIELD_COUNT] = {};
  void Add(const PageHealth& page);
  void Add(const HealthTally& other);
};

// "LABEL: markers 9/9, fields 6/6", or which markers were missing and which fields not read.
std::string PageHealthLine(const std::string& label, const PageHealth& page);
// One line per field with its extraction rate: "price 200/200".
std::vector<std::string> RateLines(const HealthTally& tally);
// A warning for each field read on fewer than 90% of the pages, or whose rate fell by more than
// ten points against `earlier` (the runs before, when there were any).
std::vector<std::string> HealthWarnings(const HealthTally& tally, const HealthTally* earlier);

// The pages of one search or one set of files, with a line for each.
struct HealthReport {
  HealthTally tally;
  std::vector<std::string> pageLines;
  void AddPage(const std::string& label, const char* text);
};

// Page lines, then the rate lines, each line starting with `prefix`.
void WriteHealthDetails(std::FILE* out, const HealthReport& report, const char* prefix);
void WriteHealthWarnings(std::FILE* out, const HealthTally& tally, const HealthTally* earlier);
