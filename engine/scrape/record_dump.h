// Inspecting the scrape record outside a search: a dump, and a loader for a page kept in a file.
#pragma once

#include <cstdint>
#include <cstdio>

#include "scrape/scrape_record.h"

void DumpScrapeRecord(const ScrapeRecord& record, int32_t count);
int32_t FileSize(FILE* stream);
// Reads the whole file into the caller's block (no NUL added); 0 and "FILE ERROR\n" if it cannot be
// opened. Never more than blockSize bytes: a file that grew since the block was sized is cut.
int LoadWholeFile(const char* fileName, char*& block, int32_t blockSize = INT32_MAX);
