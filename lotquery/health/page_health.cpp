// Parse health: the item page command run step by step over a page, and the rates over many pages.
#include "health/page_health.h"

#include <cstring>

#include "platform.h"
#include "engine.h"

const char* const HEALTH_FIELD_NAMES[HEALTH_FIELD_COUNT] = {"title",       "price",   "bids",
                                                            "minutesLeft", "endDate", "feedback"};

namespace {

const int WARN_BELOW_PERCENT = 90;
const int WARN_DROP_POINTS = 10;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The field a value lands in, from where the item page command leaves each value.
int FieldOfString(int32_t slot) { return SCRAPE_OUTPUT_BASE + slot == ITEM_TITLE_SLOT ? FIELD_TITLE : -1; }
int FieldOfFloat(int32_t slot) { return slot == ITEM_PRICE_SLOT ? FIELD_PRICE : -1; }
int FieldOfInteger(int32_t slot) {
  if (slot == ITEM_BIDS_SLOT) return FIELD_BIDS;
  if (slot == ITEM_MINUTES_SLOT) return FIELD_MINUTES_LEFT;
  if (slot == ITEM_END_DATE_SLOT) return FIELD_END_DATE;
  if (slot == ITEM_FEEDBACK_SLOT) return FIELD_FEEDBACK;
  return -1;
}

int FieldOfStep(const ScrapeStep& step) {
  switch (step.kind) {
    case STEP_TEXT: return FieldOfString(step.slot);
    case STEP_DECIMAL: return FieldOfFloat(step.slot);
    case STEP_WHOLE_NUMBER: case STEP_DURATION: case STEP_DATE: return FieldOfInteger(step.slot);
    default: return -1;
  }
}

// What the walk of one page has seen so far.
struct PageWalk {
  PageHealth health;
  bool searched[ITEM_MARKER_COUNT] = {};
  bool missed[ITEM_MARKER_COUNT] = {};
  bool markersHeld = true;  // every search since the last value found its marker
};

void OnStep(const ScrapeRecord& record, const ScrapeStep& step, void* context) {
  PageWalk& walk = *static_cast<PageWalk*>(context);
  if (step.kind == STEP_SEARCH_FOUND || step.kind == STEP_SEARCH_MISSED) {
    bool found = step.kind == STEP_SEARCH_FOUND;
    if (step.slot >= 0 && step.slot < ITEM_MARKER_COUNT) {
      walk.searched[step.slot] = true;
      if (!found) walk.missed[step.slot] = true;
    }
    if (!found) walk.markersHeld = false;
    return;
  }
  bool valueThere = IsDigit(step.byteBefore);
  if (step.kind == STEP_TEXT) {
    const char* captured =
        step.slot >= 0 && step.slot < SCRAPE_SLOTS ? record.strings[SCRAPE_OUTPUT_BASE + step.slot] : nullptr;
    valueThere = captured && captured[0] != '\0';
  }
  int field = FieldOfStep(step);
  if (field >= 0) walk.health.fieldRead[field] = walk.markersHeld && valueThere;
  walk.markersHeld = true;
}

int Percent(int read, int pages) { return pages > 0 ? static_cast<int>(100LL * read / pages) : 100; }

}  // namespace

PageHealth CheckItemPage(const char* text) {
  PageWalk walk;
  for (bool& read : walk.health.fieldRead) read = false;
  ScrapeRecord record{};
  LoadItemPageCommand(record, text ? text : "");
  ClearScrapeRecord(record);
  RunScrapeCommandWatched(record, OnStep, &walk);
  for (int k = SCRAPE_OUTPUT_BASE; k < 2 * SCRAPE_SLOTS; ++k) {
    if (record.strings[k]) GlobalFree(record.strings[k]);
  }
  for (int k = 0; k < ITEM_MARKER_COUNT; ++k) walk.health.markerFound[k] = walk.searched[k] && !walk.missed[k];
  return walk.health;
}

void HealthTally::Add(const PageHealth& page) {
  ++pages;
  for (int f = 0; f < HEALTH_FIELD_COUNT; ++f) read[f] += page.fieldRead[f] ? 1 : 0;
}

void HealthTally::Add(const HealthTally& other) {
  pages += other.pages;
  for (int f = 0; f < HEALTH_FIELD_COUNT; ++f) read[f] += other.read[f];
}

std::string PageHealthLine(const std::string& label, const PageHealth& page) {
  ScrapeRecord markers{};
  LoadItemPageCommand(markers, "");
  std::string missing, unread;
  int found = 0, read = 0;
  for (int k = 0; k < ITEM_MARKER_COUNT; ++k) {
    if (page.markerFound[k]) ++found;
    else missing += std::string(missing.empty() ? "" : ", ") + "\"" + markers.strings[k] + "\"";
  }
  for (int f = 0; f < HEALTH_FIELD_COUNT; ++f) {
    if (page.fieldRead[f]) ++read;
    else unread += std::string(unread.empty() ? "" : ", ") + HEALTH_FIELD_NAMES[f];
  }
  std::string line = label + ": markers " + std::to_string(found) + "/" + std::to_string(ITEM_MARKER_COUNT) +
                     ", fields " + std::to_string(read) + "/" + std::to_string(HEALTH_FIELD_COUNT);
  if (!missing.empty()) line += "; markers not found: " + missing;
  if (!unread.empty()) line += "; empty or zero: " + unread;
  return line;
}

std::vector<std::string> RateLines(const HealthTally& tally) {
  std::vector<std::string> lines;
  for (int f = 0; f < HEALTH_FIELD_COUNT; ++f) {
    lines.push_back(std::string(HEALTH_FIELD_NAMES[f]) + " " + std::to_string(tally.read[f]) + "/" +
                    std::to_string(tally.pages));
  }
  return lines;
}

std::vector<std::string> HealthWarnings(const HealthTally& tally, const HealthTally* earlier) {
  std::vector<std::string> warnings;
  if (tally.pages == 0) return warnings;
  for (int f = 0; f < HEALTH_FIELD_COUNT; ++f) {
    int now = Percent(tally.read[f], tally.pages);
    std::string why;
    if (100LL * tally.read[f] < static_cast<long long>(WARN_BELOW_PERCENT) * tally.pages) {
      why = "under " + std::to_string(WARN_BELOW_PERCENT) + "%";
    }
    if (earlier && earlier->pages > 0) {
      // Compared in exact fractions: now < before - 10 points.
      long long lhs = 100LL * tally.read[f] * earlier->pages;
      long long rhs = 100LL * earlier->read[f] * tally.pages - static_cast<long long>(WARN_DROP_POINTS) *
                                                                  tally.pages * earlier->pages;
      if (lhs < rhs) {
        if (!why.empty()) why += ", ";
        why += "down from " + std::to_string(Percent(earlier->read[f], earlier->pages)) + "% in earlier runs";
      }
    }
    if (why.empty()) continue;
    warnings.push_back(std::string(HEALTH_FIELD_NAMES[f]) + " read on " + std::to_string(now) + "% of " +
                       std::to_string(tally.pages) + " item pages (" + why +
                       "): the site's item pages may have changed");
  }
  return warnings;
}

void HealthReport::AddPage(const std::string& label, const char* text) {
  PageHealth page = CheckItemPage(text);
  tally.Add(page);
  pageLines.push_back(PageHealthLine(label, page));
}

void WriteHealthDetails(std::FILE* out, const HealthReport& report, const char* prefix) {
  for (const std::string& line : report.pageLines) std::fprintf(out, "%s%s\n", prefix, line.c_str());
  std::fprintf(out, "%s%d item page%s read\n", prefix, report.tally.pages, report.tally.pages == 1 ? "" : "s");
  for (const std::string& line : RateLines(report.tally)) std::fprintf(out, "%s%s\n", prefix, line.c_str());
  std::fflush(out);
}

void WriteHealthWarnings(std::FILE* out, const HealthTally& tally, const HealthTally* earlier) {
  for (const std::string& line : HealthWarnings(tally, earlier)) std::fprintf(out, "warning: %s\n", line.c_str());
  std::fflush(out);
}
