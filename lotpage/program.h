// lotpage's process-wide window state and the operations of its window, list and browser.
#pragma once

#include "platform.h"

#include "control_table.h"

// Rows of the control table that the program names.
enum ControlRow {
  ROW_TITLE_ONLY = 0,
  ROW_KEYWORDS = 3,
  ROW_CATEGORY = 8,
  ROW_FROM_MONTH = 10,
  ROW_FROM_DAY = 12,
  ROW_FROM_YEAR = 14,
  ROW_TO_MONTH = 16,
  ROW_TO_DAY = 18,
  ROW_TO_YEAR = 20,
  ROW_MAX_MINUTES = 21,
  ROW_MAX_PRICE = 24,
  ROW_MIN_FEEDBACK = 26,
  ROW_MAX_HITS = 28,
  ROW_RESULT_LIST = 31,
  ROW_LISTING_KIND = 32,
  ROW_STATUS = 34,
};

// Control and menu identifiers.
enum ControlId {
  ID_KEYWORDS = 1000,
  ID_DATE_FROM = 1001,
  ID_DATE_TO = 1002,
  ID_CATEGORY = 1003,
  ID_MAX_PRICE = 1004,
  ID_MIN_FEEDBACK = 1005,
  ID_MAX_MINUTES = 1006,
  ID_SEARCH = 1007,
  ID_BROWSER = 1010,
  ID_TITLE_ONLY = 1012,
  ID_MAX_HITS = 1013,
  ID_LISTING_KIND = 1014,
  ID_RESULT_LIST = 1015,
  ID_STOP = 1016,
  ID_STATUS = 1020,
  ID_KEYWORD_MODE = 2000,
  ID_CATEGORY_MODE = 2001,
  ID_HELP = 10000,
};

struct ProgramState {
  HINSTANCE instance;
  HWND mainWindow;
  HWND controls[CONTROL_COUNT];  // null for a row that was not created
  bool keywordMode;              // false: category mode, as at start
  HFONT font;
};

extern ProgramState program;

extern const char CLASS_NAME[];
extern const char WINDOW_TITLE[];

// controls.cpp
BOOL CreateControls(HWND window);
void ApplySearchMode();
void LayOutControls(WORD width, WORD height);
HBRUSH LabelColours(HDC dc);

// window_proc.cpp
LRESULT CALLBACK MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// result_list.cpp
void SetUpResultList();
void SetColumnWidths(WORD width);
// Deletes the rows whose results the run no longer holds (after a resize between searches).
void TrimResultList();
LRESULT OnResultListNotify(HWND window, WPARAM id, LPARAM notification);

// browser.cpp
int OpenInBrowser(HWND owner, const char* target);
