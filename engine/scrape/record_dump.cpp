// The scrape record dump and the whole-file page loader.
#include "scrape/record_dump.h"

#include <cerrno>
#include <cstring>

namespace {

const char RULE[] = "------------------------------------------------------\n";

// An empty slot prints as "(null)" on every platform, not as whatever the C library makes of it.
const char* Shown(const char* s) { return s ? s : "(null)"; }

int Length(const char* s) { return s ? static_cast<int>(std::strlen(s)) : 0; }

}  // namespace

void DumpScrapeRecord(const ScrapeRecord& record, int32_t count) {
  int32_t n = count < 0 ? 0 : (count > SCRAPE_SLOTS ? SCRAPE_SLOTS : count);
  std::fputs(RULE, stdout);
  std::printf("Data Length:%i\n", Length(record.text));
  std::printf("Command Length:%i\n", Length(record.command));
  std::fputs(RULE, stdout);
  std::fputs("Input Strings:\n", stdout);
  for (int32_t i = 0; i < n; ++i) std::printf("%i) %s\n", i, Shown(record.strings[i]));
  std::fputs(RULE, stdout);
  std::fputs("Output Strings:\n", stdout);
  for (int32_t i = 0; i < n; ++i) std::printf("%i) %s\n", i, Shown(record.strings[SCRAPE_OUTPUT_BASE + i]));
  std::fputs(RULE, stdout);
  std::fputs("Integer:\n", stdout);
  for (int32_t i = 0; i < n; ++i) std::printf("%i) %i\n", i, record.integers[i]);
  std::fputs(RULE, stdout);
  std::fputs("Floats:\n", stdout);
  for (int32_t i = 0; i < n; ++i) std::printf("%i) %f\n", i, record.floats[i]);
}

int32_t FileSize(FILE* stream) {
  long here = std::ftell(stream);
  if (here < 0 || std::fseek(stream, 0, SEEK_END) != 0) return -1;  // a pipe, a terminal
  long size = std::ftell(stream);
  std::fseek(stream, here, SEEK_SET);
  if (size > INT32_MAX) {
    errno = EFBIG;
    return -1;
  }
  return static_cast<int32_t>(size);
}

int LoadWholeFile(const char* fileName, char*& block, int32_t blockSize) {
  FILE* file = std::fopen(fileName, "r");
  if (!file) {
    std::fputs("FILE ERROR\n", stdout);
    return 0;
  }
  int32_t size = FileSize(file);
  if (size > blockSize) size = blockSize;
  size_t got = size > 0 ? std::fread(block, 1, static_cast<size_t>(size), file) : 0;
  // Text mode reads CR LF as LF, so fewer bytes than the size is normal at the end of the file;
  // short for any other reason (a directory, a read error) the page is not what the file holds.
  bool whole = size >= 0 && !std::ferror(file) && (got == static_cast<size_t>(size) || std::feof(file));
  int why = errno;
  std::fclose(file);
  if (!whole) {
    std::fputs("FILE ERROR\n", stdout);
    errno = why;  // for the caller to say why
    return 0;
  }
  return 1;
}
