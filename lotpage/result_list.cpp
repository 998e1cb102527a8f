// The result list: seven columns, one row per accepted result (its index in the run's
// results), cell texts formatted on request, and an activated row opened in the browser.
#include "program.h"

#include <commctrl.h>

#include "cell_text.h"
#include "engine.h"
#include "layout.h"
#include "paint_hold.h"

namespace {

// The template of every inserted row: the list asks the window for every text.
LVITEMA rowTemplate;

HWND List() { return program.controls[ROW_RESULT_LIST]; }

// A row's result, or nullptr when the run no longer holds it. The result at resultCount is
// being added while its row is inserted.
const ItemResult* ResultOfRow(LPARAM index) {
  const SearchRun& run = searchRun;
  if (!run.results || index < 0 || index >= run.capacity || index > run.resultCount) return nullptr;
  return &run.results[index];
}

void OnGetDisplayInfo(NMLVDISPINFOA* info) {
  LVITEMA& item = info->item;
  if (!(item.mask & LVIF_TEXT) || !item.pszText || item.cchTextMax <= 0) return;
  const ItemResult* result = ResultOfRow(item.lParam);
  // The text is copied into the list's own buffer, so nothing points at storage that ends
  // with this notification or with the next Search.
  if (!result || !ResultCellText(*result, item.iSubItem, item.pszText, item.cchTextMax)) item.pszText[0] = '\0';
}

void OnActivate(HWND window, const NMITEMACTIVATE* activation) {
  int index = activation->iItem;
  if (index < 0 || index >= searchRun.resultCount || index >= searchRun.capacity) return;
  char address[400];
  FormatItemAddress(address, sizeof address, searchRun.results[index].itemNumber);
  OpenInBrowser(window, address);
}

}  // namespace

void SetUpResultList() {
  HWND list = List();
  if (!list) return;
  for (int i = 0; i < RESULT_COLUMNS; ++i) {
    LVCOLUMNA column = {};
    column.mask = LVCF_FMT | LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
    column.fmt = LVCFMT_LEFT;
    column.cx = RESULT_COLUMN_TABLE[i].width;
    column.pszText = const_cast<char*>(RESULT_COLUMN_TABLE[i].heading);
    column.iSubItem = i;
    SendMessageA(list, LVM_INSERTCOLUMNA, i, reinterpret_cast<LPARAM>(&column));
  }
  rowTemplate = LVITEMA();
  rowTemplate.mask = LVIF_TEXT | LVIF_PARAM | LVIF_STATE;
  rowTemplate.pszText = LPSTR_TEXTCALLBACKA;
  rowTemplate.cchTextMax = 255;
}

void SetColumnWidths(WORD width) {
  HWND list = List();
  if (!list) return;
  int widths[RESULT_COLUMNS];
  ComputeColumnWidths(width, widths);
  for (int i = 0; i < RESULT_COLUMNS; ++i) SendMessageA(list, LVM_SETCOLUMNWIDTH, i, MAKELPARAM(widths[i], 0));
}

void ResultAdded(int index) {
  HWND list = List();
  if (!list) return;
  // The row is in the list at once; the list paints the rows added meanwhile a moment later.
  HoldPainting(list);
  LVITEMA row = rowTemplate;
  row.iItem = index;
  row.lParam = index;
  SendMessageA(list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&row));
  for (int sub = 1; sub < RESULT_COLUMNS; ++sub) {
    LVITEMA cell = {};
    cell.iSubItem = sub;
    cell.pszText = LPSTR_TEXTCALLBACKA;
    SendMessageA(list, LVM_SETITEMTEXTA, index, reinterpret_cast<LPARAM>(&cell));
  }
}

void TrimResultList() {
  HWND list = List();
  if (!list) return;
  int rows = static_cast<int>(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0));
  while (rows > searchRun.resultCount) SendMessageA(list, LVM_DELETEITEM, --rows, 0);
  InvalidateRect(list, nullptr, TRUE);
}

LRESULT OnResultListNotify(HWND window, WPARAM id, LPARAM notification) {
  if (id != ID_RESULT_LIST) return 0;
  NMHDR* header = reinterpret_cast<NMHDR*>(notification);
  switch (header->code) {
    case LVN_GETDISPINFOA: OnGetDisplayInfo(reinterpret_cast<NMLVDISPINFOA*>(notification)); break;
    case LVN_ITEMACTIVATE: OnActivate(window, reinterpret_cast<NMITEMACTIVATE*>(notification)); break;
    default: break;
  }
  return 0;
}
