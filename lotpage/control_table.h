// lotpage's window as data: the size of the main window, the constant table of its child
// controls and the font they all get (also read by the test that measures the labels under Wine).
#pragma once

#include <windows.h>

const int CONTROL_COUNT = 35;

// The main window's size at creation, frame included.
const int MAIN_WINDOW_WIDTH = 600;
const int MAIN_WINDOW_HEIGHT = 500;

struct ControlRowEntry {
  DWORD exStyle;
  const char* className;
  const char* text;  // nullptr: no text
  DWORD style;       // WS_CHILD is added at creation
  int x, y, width, height;
  int id;
};

extern const ControlRowEntry CONTROL_TABLE[CONTROL_COUNT];

// The one font of every control: "MS Sans Serif", character height 12.
HFONT CreateControlFont();

// Makes a drop-down list's selection field tall enough that its text shows whole inside the
// list's client area (a sizing border can otherwise hide the text's bottom rows).
void FitSelectionField(HWND combo);
