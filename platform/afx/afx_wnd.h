// The window wrapper of the dialog framework: a handle plus inline calls of the Win32 functions.
#pragma once

#include <windows.h>

#include <commctrl.h>

class CWnd;

// One entry of a class's message map. A WM_COMMAND entry matches the control (or menu) id and
// the notification code; a WM_NOTIFY entry the sender's id and code; any other entry the message.
template <class T>
struct MessageEntry {
  UINT message;
  UINT id;
  UINT code;
  LRESULT (T::*handler)(WPARAM wParam, LPARAM lParam);
};

// Looks the message up in a map; true (and the handler's result) when an entry took it.
template <class T, size_t N>
bool DispatchMessageMap(T* self, const MessageEntry<T> (&map)[N], UINT message, WPARAM wParam, LPARAM lParam,
                        LRESULT& result) {
  for (const MessageEntry<T>& entry : map) {
    if (entry.message != message) continue;
    if (message == WM_COMMAND && (entry.id != LOWORD(wParam) || entry.code != HIWORD(wParam))) continue;
    if (message == WM_NOTIFY) {
      const NMHDR* header = reinterpret_cast<const NMHDR*>(lParam);
      if (entry.id != header->idFrom || entry.code != header->code) continue;
    }
    result = (self->*entry.handler)(wParam, lParam);
    return true;
  }
  return false;
}

class CWnd {
 public:
  HWND m_hWnd = nullptr;

  CWnd() = default;
  virtual ~CWnd() = default;
  CWnd(const CWnd&) = delete;
  CWnd& operator=(const CWnd&) = delete;

  void Attach(HWND window) { m_hWnd = window; }

  LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const {
    return ::SendMessageA(m_hWnd, message, wParam, lParam);
  }
  BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const {
    return ::PostMessageA(m_hWnd, message, wParam, lParam);
  }
  void SetWindowText(const char* text) const { ::SetWindowTextA(m_hWnd, text); }
  int GetWindowText(char* text, int size) const { return ::GetWindowTextA(m_hWnd, text, size); }
  BOOL ShowWindow(int command) const { return ::ShowWindow(m_hWnd, command); }
  void MoveWindow(int x, int y, int width, int height, BOOL repaint = TRUE) const {
    ::MoveWindow(m_hWnd, x, y, width, height, repaint);
  }
  HWND SetFocus() const { return ::SetFocus(m_hWnd); }
  void GetClientRect(RECT* rect) const { ::GetClientRect(m_hWnd, rect); }
  void GetWindowRect(RECT* rect) const { ::GetWindowRect(m_hWnd, rect); }
  HWND GetDlgItem(int id) const { return ::GetDlgItem(m_hWnd, id); }
  BOOL IsIconic() const { return ::IsIconic(m_hWnd); }
  HMENU GetSystemMenu(BOOL revert) const { return ::GetSystemMenu(m_hWnd, revert); }
  HICON SetIcon(HICON icon, BOOL big) const {
    return reinterpret_cast<HICON>(SendMessage(WM_SETICON, big ? ICON_BIG : ICON_SMALL, reinterpret_cast<LPARAM>(icon)));
  }
  BOOL DestroyWindow() {
    BOOL done = m_hWnd ? ::DestroyWindow(m_hWnd) : FALSE;
    m_hWnd = nullptr;
    return done;
  }

  // Every message of a window the framework runs passes here; the default looks the message up in
  // the class's map and otherwise leaves it to the window's default processing.
  virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    if (ProcessMessageMap(message, wParam, lParam, result)) return result;
    return DefWindowProc(message, wParam, lParam);
  }

 protected:
  // Overridden by every class with a message map; true when an entry took the message.
  virtual bool ProcessMessageMap(UINT, WPARAM, LPARAM, LRESULT&) { return false; }
  virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    return ::DefWindowProcA(m_hWnd, message, wParam, lParam);
  }
};
