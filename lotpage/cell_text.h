// The text of one cell of the result list, formatted anew from the result on every request.
#pragma once

#include "engine.h"

// Copies the cell's text into out (at most size bytes, always ended); false for a column the
// list does not have.
bool ResultCellText(const ItemResult& result, int column, char* out, int size);
