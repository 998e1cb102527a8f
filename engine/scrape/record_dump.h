// Inspecting the scrape record outside a search: a dump, and a loader for a page kept in a file.
#pragma once

#include <cstdint>
#include <cstdio>

#include "scrape/scrape_record.h"

void DumpScrapeRecord(const ScrapeRecord& record, int32_t count);
// The stream's size, its position left as it was; -1 (errno set) when it has none that a seek can
// tell (a pipe) or it is past what 32 bits hold.
int32_t FileSize(FILE* stream);
// Reads the whole file into the caller's block (no NUL added). 0 and "FILE ERROR\n" when it cannot
// be opened, its size cannot be told or the read fails (errno says why). Never more than
// blockSize bytes: a file that grew since the block was sized is cut.
int LoadWholeFile(const char* fileName, char*& block, int32_t blockSize = INT32_MAX);
