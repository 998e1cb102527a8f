// The category file "category": names and numbers read at start-up into the CategoryTable.
#pragma once

#include <cstdint>
#include <functional>

const int CATEGORY_CAPACITY = 2000;
const int CATEGORY_NAME_MAX = 255;  // characters of a name kept; the rest of the word is skipped

// The category numbers in file order; their names live in the program's category list.
struct CategoryTable {
  int32_t numbers[CATEGORY_CAPACITY];
  int32_t count;
};

// The one table of the process.
extern CategoryTable categoryTable;

// The two programs read the file alike except past the 2000th entry.
enum CategoryVariant {
  CATEGORY_LOTSCOPE,  // one message per extra entry, reading goes on
  CATEGORY_LOTPAGE,   // one message, reading stops
};

// Called once for each stored entry, in file order, with its index in the table and its name.
using CategoryNameSink = std::function<void(int index, const char* name)>;

// Empties categoryTable, then reads the file into it, handing each stored name to the sink.
// Problems go to ShowError. Returns 1 when the file could be opened (also when it held more
// than 2000 entries), 0 when it could not.
int LoadCategoryFile(const char* fileName, CategoryVariant variant, const CategoryNameSink& sink);

// Both programs' category lists start with a blank item, no category, before the file's entries:
// entry k is list item k + 1. The category number that a selection of list item listIndex gives:
// 0 for the blank, current when the index names no entry (a negative index: no selection).
int32_t CategoryForListIndex(int listIndex, int32_t current);
