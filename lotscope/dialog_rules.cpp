// lotscope's dialog rules that need no window: box numbers, picker dates, cell texts, geometry.
#include "dialog_rules.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "engine.h"

namespace {

const int BOX_CHARACTERS = 9;
// The list's top edge, where the layout puts it; the search controls lie above.
const int LIST_TOP = 120;

// Past the blanks and the sign of a box's first characters, with the sign's direction.
const char* Digits(const char* head, bool& negative) {
  const char* p = head;
  while (*p == ' ' || *p == '\t') ++p;
  negative = *p == '-';
  if (*p == '-' || *p == '+') ++p;
  return p;
}

}  // namespace

int32_t ReadBoxNumber(const char* text) {
  char head[BOX_CHARACTERS + 1] = {};
  std::strncpy(head, text, BOX_CHARACTERS);
  bool negative = false;
  const char* p = Digits(head, negative);
  int64_t value = 0;  // nine characters hold at most 9 digits: no overflow of 64 bits
  for (; *p >= '0' && *p <= '9'; ++p) value = value * 10 + (*p - '0');
  return static_cast<int32_t>(negative ? -value : value);
}

bool BoxHoldsNumber(const char* text) {
  char head[BOX_CHARACTERS + 1] = {};
  std::strncpy(head, text, BOX_CHARACTERS);
  bool negative = false;
  const char* p = Digits(head, negative);
  return *p >= '0' && *p <= '9';
}

double ReadBoxPrice(const char* text) {
  char head[BOX_CHARACTERS + 1] = {};
  std::strncpy(head, text, BOX_CHARACTERS);
  bool negative = false;
  const char* p = Digits(head, negative);
  // Digits, then at most one point and its digits: nothing else reaches the decimal reader,
  // which would take commas and signs too.
  std::string number;
  for (; *p >= '0' && *p <= '9'; ++p) number += *p;
  if (*p == '.') {
    number += *p++;
    for (; *p >= '0' && *p <= '9'; ++p) number += *p;
  }
  int32_t cursor = 0;
  double value = ReadDecimal(number.c_str(), cursor);
  return negative ? -value : value;
}

int DropDownHeight(int fieldHeight, int itemHeight, int templateHeight) {
  int least = fieldHeight + CATEGORY_LIST_ROWS * itemHeight + 2;
  return templateHeight > least ? templateHeight : least;
}

int32_t DateFromPickerText(const char* text) {
  // month, day, year in the order the short date shows them
  int32_t parts[3] = {0, 0, 0};
  std::string whole = text;
  size_t start = 0;
  for (int i = 0; i < 3; ++i) {
    size_t slash = whole.find('/', start);
    std::string part = whole.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    int32_t cursor = 0;
    parts[i] = ReadInteger(part.c_str(), cursor);
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  uint32_t value = static_cast<uint32_t>(parts[2]) * 10000u + static_cast<uint32_t>(parts[0]) * 100u +
                   static_cast<uint32_t>(parts[1]);
  return static_cast<int32_t>(value);
}

void FormatPriceCell(char* out, size_t size, float price) {
  std::snprintf(out, size, "%10.2f", static_cast<double>(price));
}

DialogLayout LayoutForClientSize(int width, int height) {
  int half = (height - 150) / 2;  // C++ division cuts toward zero
  DialogLayout layout;
  layout.list = {0, LIST_TOP, width, half - 8};
  layout.viewer = {0, half + 128, width, half + 5};
  layout.category = {366, 12, width - 366, 12};
  layout.status = {0, height - 30, width, 30};
  return layout;
}

bool OnSplitterBand(int y, int listHeight) { return listHeight + 118 < y && y < listHeight + 138; }

bool SplitterDrag(int y, int clientWidth, int clientBottom, Placement& list, Placement& viewer) {
  if (!(y - 128 > 100 && y - 8 < clientBottom - 130)) return false;
  list = {0, LIST_TOP, clientWidth, y - 128};
  viewer = {0, y + 7, clientWidth, clientBottom - y - 27};
  return true;
}
