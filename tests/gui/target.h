// The program under test as the GUI driver sees it: its process, its windows, its controls.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

struct Target {
  PROCESS_INFORMATION process = {};  // hProcess 0 until a program was started or attached
  DWORD processId = 0;
  HWND main = nullptr;
};

// Top-level windows of the target's process (all processes when it has none), in z-order.
std::vector<HWND> TopLevelWindows(const Target& target);
std::string ClassOf(HWND window);
std::string TextOf(HWND window);  // WM_GETTEXT, answered within a timeout
// "class:NAME" or "title:TEXT" among the top-level windows; nullptr when none matches.
HWND FindTopLevel(const Target& target, const std::string& selector);
// A child of parent: "id:N[:K]", "class:NAME[:K]", "text:TEXT[:K]" (K-th match, from 1),
// "child:N" (N-th child in creation order, from 0) or "main" (parent itself).
// Sets problem when the selector is malformed.
HWND FindControl(HWND parent, const std::string& selector, std::string& problem);
// "child:N" of the direct child of parent that control is or lies in (N in creation order, as
// FindControl counts), "main" for parent itself, "none" otherwise.
std::string ChildName(HWND parent, HWND control);
// The ERROR box shown by the target (a dialog captioned "ERROR"), or nullptr.
HWND FindErrorBox(const Target& target);
// The message of a message box: the text of its static control that holds text.
std::string MessageBoxText(HWND box);
// Presses the box's OK button.
void CloseMessageBox(HWND box);
// Waits until the window's thread has handled everything sent before; false on timeout.
bool Sync(HWND window, DWORD timeoutMs = 5000);
// The window's rectangle in its parent's client coordinates (screen ones for a top level).
RECT RectInParent(HWND window);
// Saves what the screen shows of the window as a PNG (or BMP for a ".bmp" name).
bool Screenshot(HWND window, const std::string& path, std::string& problem);
