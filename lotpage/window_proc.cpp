// MainWindowProc: creation and destruction, the commands of buttons, menu, lists and edit
// boxes, socket events for the engine and list notifications for the result list.
#include "program.h"

#include <commctrl.h>

#include <cstdio>
#include <string>

#include "category_file.h"
#include "engine.h"
#include "error_box.h"
#include "results_page.h"

namespace {

const char* const LISTING_KINDS[LISTING_KIND_COUNT] = {"Ending Today", "New Today", "List all items",
                                                      "Going Going Gone", "Completed"};

// The box's complete current text.
void ControlText(int row, char* text, int size) {
  text[0] = '\0';
  if (program.controls[row]) GetWindowTextA(program.controls[row], text, size);
}

int32_t IntegerOf(int row) {
  char text[256];
  ControlText(row, text, sizeof text);
  int32_t cursor = 0;
  return ReadInteger(text, cursor);
}

double DecimalOf(int row) {
  char text[256];
  ControlText(row, text, sizeof text);
  int32_t cursor = 0;
  return ReadDecimal(text, cursor);
}

int32_t DateOf(int monthRow, int dayRow, int yearRow) {
  return IntegerOf(yearRow) * 10000 + IntegerOf(monthRow) * 100 + IntegerOf(dayRow);
}

void OnCreate(HWND window) {
  program.mainWindow = window;
  SetErrorBoxOwner(window);
  if (!CreateControls(window)) ShowError("Creating components for display.Windows error");
  ApplySearchMode();
  // Networking, the lotpage defaults and the run's blocks; a failure has shown its own box.
  StartEngine(PROGRAM_LOTPAGE);
  if (program.controls[ROW_MAX_HITS]) {
    SetWindowTextA(program.controls[ROW_MAX_HITS], std::to_string(LOTPAGE_DEFAULT_HITS).c_str());
  }
  HWND kinds = program.controls[ROW_LISTING_KIND];
  if (kinds) {
    for (int i = 0; i < LISTING_KIND_COUNT; ++i) SendMessageA(kinds, CB_INSERTSTRING, i, reinterpret_cast<LPARAM>(LISTING_KINDS[i]));
    SendMessageA(kinds, CB_SETCURSEL, 0, 0);
  }
  SetUpResultList();
  // The blank first item is no category, as the search starts; the file's entries follow it.
  HWND categories = program.controls[ROW_CATEGORY];
  if (categories) SendMessageA(categories, CB_INSERTSTRING, 0, reinterpret_cast<LPARAM>(""));
  LoadCategoryFile("category", CATEGORY_LOTPAGE, [categories](int index, const char* name) {
    if (categories) SendMessageA(categories, CB_INSERTSTRING, index + 1, reinterpret_cast<LPARAM>(name));
  });
  if (categories) SendMessageA(categories, CB_SETCURSEL, 0, 0);
}

void OnEditLeft(int id);

// A box takes its value when it loses the focus; a search started from the keyboard leaves the
// focus where it is, so the box that has it gives its value first.
void TakeFocusedBox() {
  HWND focused = GetFocus();
  for (int row = 0; row < CONTROL_COUNT; ++row) {
    if (focused && program.controls[row] == focused) OnEditLeft(CONTROL_TABLE[row].id);
  }
}

void OnSearch(HWND window) {
  TakeFocusedBox();
  // Ends a request still outstanding, releases the old titles, resets the counters.
  if (!PrepareSearch()) return;
  if (program.controls[ROW_RESULT_LIST]) SendMessageA(program.controls[ROW_RESULT_LIST], LVM_DELETEALLITEMS, 0, 0);
  if (program.keywordMode) {
    char typed[QUERY_MAX + 1];
    ControlText(ROW_KEYWORDS, typed, sizeof typed);
    SetQueryFromKeywords(typed);
    LaunchSearch(window, KEYWORD_MODE);
  } else {
    LaunchSearch(window, CATEGORY_MODE);
  }
}

void OnBrowser(HWND window) {
  // A page that could not be created leaves an older one to open; a cut page is never shown as
  // if it were whole.
  if (WriteResultsPage("temp.htm") != PAGE_CUT) OpenInBrowser(window, "temp.htm");
}

void OnButtonOrMenu(HWND window, int id) {
  switch (id) {
    case ID_SEARCH: OnSearch(window); break;
    case ID_BROWSER: OnBrowser(window); break;
    case ID_TITLE_ONLY:
      ApplyTitleOnly(SendMessageA(program.controls[ROW_TITLE_ONLY], BM_GETCHECK, 0, 0) != BST_CHECKED);
      break;
    case ID_STOP: StopSearch(); break;
    case ID_KEYWORD_MODE:
      program.keywordMode = true;
      ApplySearchMode();
      break;
    case ID_CATEGORY_MODE:
      program.keywordMode = false;
      ApplySearchMode();
      break;
    case ID_HELP: OpenInBrowser(window, "help.htm"); break;
    default: break;
  }
}

void OnSelectionChange(int id, HWND list) {
  int index = static_cast<int>(SendMessageA(list, CB_GETCURSEL, 0, 0));
  if (id == ID_CATEGORY) {
    searchSettings.category = CategoryForListIndex(index, searchSettings.category);
  } else if (id == ID_LISTING_KIND && index >= 0) {
    searchSettings.listingKind = index;
  }
}

// The box takes digits only, but pasted text may be anything: a text that does not start with
// a number leaves the count as it was, and the box shows it again.
void OnMaxHitsLeft() {
  char text[256];
  ControlText(ROW_MAX_HITS, text, sizeof text);
  int32_t cursor = 0;
  int32_t hits = ReadInteger(text, cursor);
  if (cursor == 0) {
    std::string kept = std::to_string(searchSettings.maxHits);
    SetWindowTextA(program.controls[ROW_MAX_HITS], kept.c_str());
    ShowStatus(("Maximum hits takes a whole number: kept " + kept).c_str());
    return;
  }
  ApplyMaxHits(hits);
  // Between searches the run may now hold fewer results than the list shows.
  TrimResultList();
}

void OnEditLeft(int id) {
  char text[64];
  switch (id) {
    case ID_DATE_FROM:
      ApplyDateFrom(DateOf(ROW_FROM_MONTH, ROW_FROM_DAY, ROW_FROM_YEAR));
      std::snprintf(text, sizeof text, "Start Date:%i", static_cast<int>(searchSettings.dateFrom));
      ShowStatus(text);
      break;
    case ID_DATE_TO:
      ApplyDateTo(DateOf(ROW_TO_MONTH, ROW_TO_DAY, ROW_TO_YEAR));
      std::snprintf(text, sizeof text, "end Date:%i", static_cast<int>(searchSettings.dateTo));
      ShowStatus(text);
      break;
    case ID_MAX_PRICE: ApplyMaxPrice(DecimalOf(ROW_MAX_PRICE)); break;
    case ID_MIN_FEEDBACK: ApplyMinFeedback(IntegerOf(ROW_MIN_FEEDBACK)); break;
    case ID_MAX_MINUTES: ApplyMaxMinutes(IntegerOf(ROW_MAX_MINUTES)); break;
    case ID_MAX_HITS: OnMaxHitsLeft(); break;
    default: break;
  }
}

void OnCommand(HWND window, WPARAM wParam, LPARAM lParam) {
  int id = LOWORD(wParam);
  switch (HIWORD(wParam)) {
    case 0: OnButtonOrMenu(window, id); break;
    case CBN_SELCHANGE: OnSelectionChange(id, reinterpret_cast<HWND>(lParam)); break;
    case EN_KILLFOCUS: OnEditLeft(id); break;
    default: break;
  }
}

}  // namespace

LRESULT CALLBACK MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE: OnCreate(window); return 0;
    case WM_DESTROY:
      StopEngine();
      PostQuitMessage(0);
      return 0;
    case WM_SIZE: LayOutControls(LOWORD(lParam), HIWORD(lParam)); return 0;
    case WM_NOTIFY: return OnResultListNotify(window, wParam, lParam);
    case WM_COMMAND: OnCommand(window, wParam, lParam); return 0;
    case WM_CTLCOLORSTATIC: return reinterpret_cast<LRESULT>(LabelColours(reinterpret_cast<HDC>(wParam)));
    case WM_SOCKET_EVENT: OnSocketEvent(window, wParam, lParam); return 0;
    default: return DefWindowProcA(window, message, wParam, lParam);
  }
}
