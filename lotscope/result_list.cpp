// CLotscopeDlg's lower half: result rows, the layout, the splitter, the viewer; and WindowProc.
#include <cstdio>

#include "dialog_rules.h"
#include "lotscope_dlg.h"
#include "paint_hold.h"
#include "resource.h"
#include "result_text.h"
#include "engine.h"

namespace {

void Move(const CWnd& window, const Placement& p) { window.MoveWindow(p.x, p.y, p.width, p.height, TRUE); }

}  // namespace

// Enter in one of the dialog's boxes goes on to the dialog manager, which presses the default
// button, Search; on a button it presses that button. Aimed anywhere else (the lists, the check
// boxes, the pickers, the embedded viewer's windows) it is dropped, so it never starts a search
// from a row or a page. Escape goes on to the dialog manager.
BOOL CLotscopeDlg::PreTranslateMessage(MSG* msg) {
  if (msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN) {
    bool ours = ::GetParent(msg->hwnd) == m_hWnd;
    char kind[16] = "";
    GetClassNameA(msg->hwnd, kind, sizeof kind);
    bool pushButton = lstrcmpiA(kind, "Button") == 0 &&
                      (::SendMessageA(msg->hwnd, WM_GETDLGCODE, 0, 0) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON));
    if (!ours || !(lstrcmpiA(kind, "Edit") == 0 || pushButton)) return TRUE;
    if (msg->hwnd == m_maxHits.m_hWnd) OnMaxHitsLeft(0, 0);  // the box keeps the focus: its count counts now
  }
  return CDialog::PreTranslateMessage(msg);
}

// 1025 and 1026 are also the dialog manager's DM_SETDEFID and DM_REPOSITION: both are consumed
// here, so that the dialog's default processing never takes a socket for a default button id or
// moves the dialog when a result arrives.
LRESULT CLotscopeDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_MOUSEMOVE:
      OnSplitterMouse(wParam, lParam);
      break;
    case WM_SOCKET_EVENT:
      OnSocketEvent(m_hWnd, wParam, lParam);
      return 0;
    case WM_ITEM_ADDED:
      AddResultRow();
      return 0;
    default:
      break;
  }
  return CDialog::WindowProc(message, wParam, lParam);
}

// The row counter names the new result; a row is only shown for a result the arrays hold.
void CLotscopeDlg::AddResultRow() {
  int r = m_rowCount;
  if (r < 0 || r >= searchRun.capacity || !searchRun.results) return;
  const ItemResult& result = searchRun.results[r];
  char cell[64];
  // The row is in the list at once; the list paints the rows added meanwhile together.
  HoldPainting(m_results.m_hWnd);
  m_results.InsertItem(r, result.title ? result.title : "");
  FormatPriceCell(cell, sizeof cell, result.price);
  m_results.SetItemText(r, 1, cell);
  std::snprintf(cell, sizeof cell, "%i", static_cast<int>(result.bids));
  m_results.SetItemText(r, 2, cell);
  FormatTimeLeft(cell, sizeof cell, result.minutesLeft);
  m_results.SetItemText(r, 3, cell);
  FormatEndDate(cell, sizeof cell, result.endDate);
  m_results.SetItemText(r, 4, cell);
  std::snprintf(cell, sizeof cell, "%i", static_cast<int>(result.feedback));
  m_results.SetItemText(r, 5, cell);
  std::snprintf(cell, sizeof cell, "%i", static_cast<int>(result.itemNumber));
  m_results.SetItemText(r, 6, cell);
  ++m_rowCount;
}

// After a smaller hit count the arrays may hold fewer results than the list shows rows.
void CLotscopeDlg::DropRowsPastResults() {
  int kept = searchRun.resultCount < searchRun.capacity ? searchRun.resultCount : searchRun.capacity;
  if (m_rowCount <= kept) return;
  while (m_results.GetItemCount() > kept) m_results.DeleteItem(m_results.GetItemCount() - 1);
  m_rowCount = kept;
}

void CLotscopeDlg::OnSplitterMouse(WPARAM wParam, LPARAM lParam) {
  int y = HIWORD(lParam);
  RECT list;
  m_results.GetWindowRect(&list);
  int listHeight = list.bottom - list.top;
  if (!OnSplitterBand(y, listHeight)) return;
  SetCursor(LoadCursor(nullptr, IDC_SIZENS));
  if (!(wParam & MK_LBUTTON)) return;
  RECT client;
  GetClientRect(&client);
  Placement newList, newViewer;
  if (!SplitterDrag(y, client.right, client.bottom, newList, newViewer)) return;
  Move(m_results, newList);
  Move(m_viewer, newViewer);
}

LRESULT CLotscopeDlg::OnSize(WPARAM wParam, LPARAM lParam) {
  DefWindowProc(WM_SIZE, wParam, lParam);
  DialogLayout layout = LayoutForClientSize(LOWORD(lParam), HIWORD(lParam));
  Move(m_results, layout.list);
  Move(m_viewer, layout.viewer);
  // The layout places the selection field; the control's height is the field and its list.
  Placement category = layout.category;
  if (m_categoryHeight > 0) category.height = m_categoryHeight;
  Move(m_category, category);
  Move(m_statusBar, layout.status);
  return 0;
}

// Only a row whose result the arrays still hold opens an item.
LRESULT CLotscopeDlg::OnResultDoubleClick(WPARAM, LPARAM) {
  int r = m_results.GetSelectionMark();
  if (r < 0 || r >= searchRun.resultCount || r >= searchRun.capacity || !searchRun.results) return 0;
  char address[600];
  FormatItemAddress(address, sizeof address, searchRun.results[r].itemNumber);
  m_viewer.Navigate(address);
  return 0;
}
