// Real mouse and keyboard input for the GUI driver (SendInput, as a user's hand gives it), and
// the date-time picker, which is set through a block inside the target's process.
#pragma once

#include <windows.h>

#include <string>

// Presses and releases one key ("enter", "escape", "tab", one character's key or a decimal
// virtual-key code of two digits or more), after "shift+", "ctrl+" and "alt+" held for it, at the
// window that has the keyboard focus. false for an unknown key name.
bool PressKey(const std::string& key);
// Types each character of text with its key (and Shift where the layout asks for it).
bool TypeText(const std::string& text);
// The left button pressed at a point of a window's client area, or released where it was pressed:
// the two halves of a click, so that a test can look at the program between them.
void ButtonAt(HWND window, POINT client, bool down);
// A double click of the left button at a point of a window's client area.
void DoubleClickAt(HWND window, POINT client);
// Holds the left button at (x, from) of the window's client area, moves to (x, to) in steps of
// that many pixels (one jump when the step is the whole way), and releases it there.
void DragAt(HWND window, int x, int from, int to, int step);
// Moves the pointer to a point of a window's client area without a button.
void MoveTo(HWND window, POINT client);
// A click of the left button at a point of a window's client area.
void ClickAt(HWND window, POINT client);
// Sets a date-time picker to month/day/year (DTM_SETSYSTEMTIME); false when it does not answer.
bool SetPickerDate(HWND picker, int month, int day, int year);
