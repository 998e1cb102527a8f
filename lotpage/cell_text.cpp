// Cell texts of the result list: title, price, seller feedback, bids, time left, end date, item.
#include "cell_text.h"

#include <cstdio>

#include "result_text.h"

bool ResultCellText(const ItemResult& r, int column, char* out, int size) {
  if (!out || size <= 0) return false;
  size_t room = static_cast<size_t>(size);
  switch (column) {
    case 0: std::snprintf(out, room, "%s", r.title ? r.title : ""); return true;
    case 1: FormatPrice(out, room, r.price); return true;
    case 2: std::snprintf(out, room, "%u", static_cast<unsigned>(r.feedback)); return true;
    case 3: std::snprintf(out, room, "%u", static_cast<unsigned>(r.bids)); return true;
    case 4: FormatTimeLeft(out, room, r.minutesLeft); return true;
    case 5: FormatEndDate(out, room, r.endDate); return true;
    case 6: std::snprintf(out, room, "%u", static_cast<unsigned>(r.itemNumber)); return true;
    default: return false;
  }
}
