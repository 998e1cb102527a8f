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

// The two programs read the file alike except past the 2000th entry and in how the list's
// items map to entries (lotscope's list starts with a blank item).
enum CategoryVariant {
  CATEGORY_LOTSCOPE,  // one message per extra entry, reading goes on; list item 0 is blank
  CATEGORY_LOTPAGE,   // one message, reading stops; list item i is entry i
};

// Called once for each stored entry, in file order, with its index in the table and its name.
using CategoryNameSink = std::function<void(int index, const char* name)>;

// Empties categoryTable, then reads the file into it, handing each stored name to the sink.
// Problems go to ShowError. Returns 1 when the file could be opened (also when it held more
// than 2000 entries), 0 when it could not.
int LoadCategoryFile(const char* fileName, CategoryVariant variant, const CategoryNameSink& sink);

// The category number that a selection of list item listIndex gives; current when the index
// names no entry (a negative index: no selection).
int32_t CategoryForListIndex(CategoryVariant variant, int listIndex, int32_t current);
