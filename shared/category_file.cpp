// The category file reader shared by both window programs: entries of "%s %i", at most 2000.
#include "category_file.h"

#include <cstdio>
#include <string>

#include "frontend.h"

CategoryTable categoryTable;

namespace {

const char OPEN_FAILED[] = "Could not load the category file";
const char TOO_MANY[] = "Maximum supported categories are 2000";

bool IsBlank(int c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// The file's bytes and a read position; a failed number read rewinds to where it began.
struct Reader {
  std::string text;
  size_t at = 0;

  void SkipBlanks() {
    while (at < text.size() && IsBlank(static_cast<unsigned char>(text[at]))) ++at;
  }

  // The next word, its first 255 characters kept; false at the end of the file.
  bool ReadName(char (&name)[CATEGORY_NAME_MAX + 1]) {
    SkipBlanks();
    if (at >= text.size()) return false;
    size_t length = 0;
    while (at < text.size() && !IsBlank(static_cast<unsigned char>(text[at]))) {
      if (length < CATEGORY_NAME_MAX) name[length++] = text[at];
      ++at;
    }
    name[length] = '\0';
    return true;
  }

  static int DigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return 99;
  }

  // An integer whose base follows its prefix (0x hexadecimal, 0 octal, else decimal), as the
  // formatted-input "%i" reads it; values past 32 bits are held at the nearest limit. When no
  // digit follows, nothing but the blanks is taken and number keeps its value.
  void ReadNumber(int32_t& number) {
    SkipBlanks();
    size_t p = at;
    bool negative = false;
    if (p < text.size() && (text[p] == '+' || text[p] == '-')) negative = text[p++] == '-';
    int base = 10;
    if (p < text.size() && text[p] == '0') {
      base = 8;
      if (p + 2 < text.size() && (text[p + 1] == 'x' || text[p + 1] == 'X') && DigitValue(text[p + 2]) < 16) {
        base = 16;
        p += 2;
      }
    }
    size_t first = p;
    int64_t value = 0;
    while (p < text.size() && DigitValue(text[p]) < base) {
      value = value * base + DigitValue(text[p]);
      if (value > INT64_C(0x80000000)) value = INT64_C(0x80000000);
      ++p;
    }
    if (p == first) return;
    if (negative) value = -value;
    if (value > INT32_MAX) value = INT32_MAX;
    number = static_cast<int32_t>(value);
    at = p;
  }
};

bool ReadWholeFile(const char* fileName, std::string& text) {
  std::FILE* file = std::fopen(fileName, "rb");
  if (!file) return false;
  char chunk[4096];
  size_t n;
  while ((n = std::fread(chunk, 1, sizeof chunk, file)) > 0) text.append(chunk, n);
  std::fclose(file);
  return true;
}

}  // namespace

int LoadCategoryFile(const char* fileName, CategoryVariant variant, const CategoryNameSink& sink) {
  CategoryTable& table = categoryTable;
  table.count = 0;
  Reader reader;
  if (!ReadWholeFile(fileName, reader.text)) {
    ShowError(OPEN_FAILED);
    return 0;
  }
  // One place for the number of every entry: a name without one keeps the previous entry's
  // number, and the very first entry's is 0.
  int32_t number = 0;
  char name[CATEGORY_NAME_MAX + 1];
  while (reader.ReadName(name)) {
    reader.ReadNumber(number);
    if (table.count < CATEGORY_CAPACITY) {
      table.numbers[table.count] = number;
      if (sink) sink(table.count, name);
      ++table.count;
      continue;
    }
    ShowError(TOO_MANY);
    if (variant == CATEGORY_LOTPAGE) break;
  }
  return 1;
}

int32_t CategoryForListIndex(int listIndex, int32_t current) {
  if (listIndex == 0) return 0;
  int entry = listIndex - 1;
  if (entry < 0 || entry >= categoryTable.count) return current;
  return categoryTable.numbers[entry];
}
