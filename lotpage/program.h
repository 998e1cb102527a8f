// lotpage's process-wide window state and the operations of its window, list and browser.
#pragma once

#include "platform.h"

#include "control_table.h"
#include "lotpage_ids.h"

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
