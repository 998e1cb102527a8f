// lotpage's control table and control font.
#include "control_table.h"

#include <commctrl.h>

#include "lotpage_ids.h"

namespace {

const DWORD CE = WS_EX_CLIENTEDGE;

}  // namespace

// Every control the user works with is a tab stop (the keyboard's order is their places on the
// window, lotpage/keyboard.cpp); the number boxes take digits only.
const ControlRowEntry CONTROL_TABLE[CONTROL_COUNT] = {
    {0, "BUTTON", nullptr, BS_AUTOCHECKBOX | WS_TABSTOP | WS_GROUP, 200, 145, 15, 17, ID_TITLE_ONLY},
    {0, "STATIC", "Search descriptions", SS_LEFT, 215, 149, 100, 20, ID_LABEL},
    {0, "STATIC", "Keywords", SS_CENTER, 0, 44, 50, 25, ID_LABEL},
    {CE, "EDIT", nullptr, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 50, 40, 200, 20, ID_KEYWORDS},
    {0, "BUTTON", nullptr, BS_GROUPBOX, 0, 0, 600, 30, ID_LABEL},
    {0, "BUTTON", "Keyword Search", BS_PUSHBUTTON | WS_TABSTOP, 0, 3, 300, 25, ID_KEYWORD_MODE},
    {0, "BUTTON", "Category Search", BS_PUSHBUTTON | WS_TABSTOP, 300, 3, 300, 25, ID_CATEGORY_MODE},
    {0, "STATIC", "Category", SS_CENTER, 250, 44, 50, 20, ID_LABEL},
    {CE, "COMBOBOX", nullptr, CBS_DROPDOWNLIST | WS_VSCROLL | WS_THICKFRAME | WS_TABSTOP, 300, 40, 200, 200, ID_CATEGORY},
    {0, "STATIC", "Start Date", SS_CENTER, 0, 79, 50, 20, ID_LABEL},
    {CE, "EDIT", nullptr, WS_TABSTOP, 50, 75, 20, 20, ID_DATE_FROM},
    {0, "STATIC", "/", SS_CENTER, 70, 79, 10, 20, ID_LABEL},
    {CE, "EDIT", nullptr, WS_TABSTOP, 80, 75, 20, 20, ID_DATE_FROM},
    {0, "STATIC", "/", SS_CENTER, 100, 79, 10, 20, ID_LABEL},
    {CE, "EDIT", nullptr, WS_TABSTOP, 110, 75, 20, 20, ID_DATE_FROM},
    {0, "STATIC", "End Date", SS_CENTER, 150, 79, 50, 20, ID_LABEL},
    {CE, "EDIT", nullptr, WS_BORDER | WS_TABSTOP, 200, 75, 20, 20, ID_DATE_TO},
    {0, "STATIC", "/", SS_CENTER, 220, 79, 10, 20, ID_LABEL},
    {CE, "EDIT", nullptr, WS_BORDER | WS_TABSTOP, 230, 75, 20, 20, ID_DATE_TO},
    {0, "STATIC", "/", SS_CENTER, 250, 79, 10, 20, ID_LABEL},
    {CE, "EDIT", nullptr, WS_BORDER | WS_TABSTOP, 260, 75, 20, 20, ID_DATE_TO},
    {CE, "EDIT", nullptr, WS_BORDER | WS_TABSTOP | ES_NUMBER, 300, 75, 50, 20, ID_MAX_MINUTES},
    {0, "STATIC", "minutes to end", SS_LEFT, 350, 79, 100, 20, ID_LABEL},
    {0, "STATIC", "Maximum price $", SS_LEFT, 0, 114, 80, 20, ID_LABEL},
    {CE, "EDIT", nullptr, WS_BORDER | WS_TABSTOP, 80, 110, 60, 20, ID_MAX_PRICE},
    {0, "STATIC", "Seller reliability", SS_LEFT, 150, 114, 80, 20, ID_LABEL},
    {CE, "EDIT", nullptr, WS_BORDER | WS_TABSTOP | ES_NUMBER, 230, 110, 40, 20, ID_MIN_FEEDBACK},
    {0, "STATIC", "Maximum hits", SS_LEFT, 0, 149, 70, 20, ID_LABEL},
    {CE, "EDIT", nullptr, WS_BORDER | WS_TABSTOP | ES_NUMBER, 70, 145, 40, 20, ID_MAX_HITS},
    {CE, "BUTTON", "Search", BS_PUSHBUTTON | WS_TABSTOP, 100, 170, 100, 30, ID_SEARCH},
    {CE, "BUTTON", "Browser", BS_PUSHBUTTON | WS_TABSTOP, 200, 170, 100, 30, ID_BROWSER},
    {0, "SysListView32", nullptr, LVS_REPORT | WS_BORDER | WS_HSCROLL | WS_VSCROLL | WS_TABSTOP, 0, 210, 600, 200, ID_RESULT_LIST},
    {CE, "COMBOBOX", nullptr, CBS_DROPDOWNLIST | WS_VSCROLL | WS_THICKFRAME | WS_TABSTOP, 50, 40, 200, 100, ID_LISTING_KIND},
    {CE, "BUTTON", "Stop", BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP, 300, 170, 100, 30, ID_STOP},
    {0, "msctls_statusbar32", "", WS_BORDER, -100, -100, 10, 10, ID_STATUS},
};

HFONT CreateControlFont() {
  return CreateFontA(-12, 0, 0, 0, FW_DONTCARE, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                     DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, "MS Sans Serif");
}

// The drop-down list draws its selection text centred in its selection field. Under Wine the
// field is laid out over the whole window, so the sizing border of the table's two lists hides
// its bottom rows and the letters' descenders with them; a taller field moves the text down by
// half of what it adds and grows the window by all of it, until the text clears the border.
// Where the client area already holds the text, as in a list without a sizing border, nothing
// changes.
void FitSelectionField(HWND combo) {
  HDC dc = GetDC(combo);
  HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(combo, WM_GETFONT, 0, 0)));
  TEXTMETRICA metrics = {};
  GetTextMetricsA(dc, &metrics);
  SelectObject(dc, old);
  ReleaseDC(combo, dc);
  LRESULT height = SendMessageA(combo, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0);
  for (int step = 0; step < 2 * metrics.tmHeight && height != CB_ERR; ++step) {
    COMBOBOXINFO info = {};
    info.cbSize = sizeof info;
    RECT client;
    // The message, not GetComboBoxInfo: a Windows without it leaves the field as it is.
    if (!SendMessageA(combo, CB_GETCOMBOBOXINFO, 0, reinterpret_cast<LPARAM>(&info)) || !GetClientRect(combo, &client))
      return;
    int textBottom = (info.rcItem.top + info.rcItem.bottom + metrics.tmHeight) / 2;
    if (textBottom <= client.bottom) return;
    SendMessageA(combo, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), ++height);
  }
}
