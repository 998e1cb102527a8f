// guidrive: drives a Windows GUI program from outside, as a user would, by a script of
// commands (tests/gui/README.md): find windows, set and read controls, click, choose, activate
// list rows, read status bars and list views across processes, handle ERROR boxes, screenshots.
#include <windows.h>
#include <commctrl.h>

#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "painted_rows.h"
#include "real_input.h"
#include "remote_controls.h"
#include "script.h"
#include "target.h"

namespace {

const DWORD DEFAULT_TIMEOUT = 10000;

std::string Narrow(const wchar_t* text) {
  int size = WideCharToMultiByte(CP_ACP, 0, text, -1, nullptr, 0, nullptr, nullptr);
  std::string out(size > 0 ? size : 1, '\0');
  WideCharToMultiByte(CP_ACP, 0, text, -1, &out[0], size, nullptr, nullptr);
  out.resize(size > 0 ? size - 1 : 0);
  return out;
}
const DWORD POLL_MS = 20;

BOOL CALLBACK FirstResourceName(HMODULE, LPCSTR, LPSTR name, LONG_PTR found) {
  // A name (not a number) lives only during the enumeration: keep a copy.
  *reinterpret_cast<LPSTR*>(found) = IS_INTRESOURCE(name) ? name : _strdup(name);
  return FALSE;
}

struct Failure {
  std::string message;
};

struct Driver {
  Target target;
  std::vector<HANDLE> heldFiles;
  LARGE_INTEGER stopwatchStart = {};  // opened with no sharing, so that no other process may open them
  std::string where;  // "file:line" of the command running

  [[noreturn]] void Fail(const std::string& message) { throw Failure{message}; }

  HWND Main() {
    if (!target.main || !IsWindow(target.main)) Fail("no main window (use \"window\" first)");
    return target.main;
  }

  HWND Control(const std::string& selector) {
    std::string problem;
    HWND c = FindControl(Main(), selector, problem);
    if (!problem.empty()) Fail(problem);
    if (!c) Fail("no control " + selector);
    return c;
  }

  // A message answered within the timeout.
  LRESULT Ask(HWND window, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    DWORD_PTR result = 0;
    if (!SendMessageTimeoutW(window, message, wParam, lParam, SMTO_NORMAL, DEFAULT_TIMEOUT, &result)) Fail("the program does not answer");
    return static_cast<LRESULT>(result);
  }

  // A combo box's entries, read as wide text: Wine hands a list's text to another process in
  // UTF-16 only.
  std::vector<std::string> ComboItems(HWND c) {
    std::vector<std::string> out;
    int n = static_cast<int>(Ask(c, CB_GETCOUNT));
    for (int i = 0; i < n; ++i) {
      std::vector<wchar_t> text(Ask(c, CB_GETLBTEXTLEN, i) + 1, L'\0');
      Ask(c, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text.data()));
      out.push_back(Narrow(text.data()));
    }
    return out;
  }

  void SetText(HWND control, const std::string& text) {
    int size = MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, nullptr, 0);
    std::vector<wchar_t> wide(size > 0 ? size : 1, L'\0');
    MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, wide.data(), size);
    Ask(control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(wide.data()));
  }

  HWND StatusBar() { return Control("class:msctls_statusbar32"); }

  std::string Status() {
    std::string text;
    if (!StatusBarText(StatusBar(), 0, text)) Fail("the status bar does not answer");
    return text;
  }

  // Polls until done() holds or the timeout passes; an ERROR box that shows up meanwhile ends
  // the wait at once unless the caller expects one.
  template <typename Check>
  bool WaitFor(DWORD timeoutMs, Check done, bool errorBoxEnds = true) {
    DWORD start = GetTickCount();
    for (;;) {
      if (done()) return true;
      if (errorBoxEnds) {
        if (HWND box = FindErrorBox(target)) Fail("an ERROR box is shown: \"" + Escape(MessageBoxText(box)) + "\"");
      }
      if (GetTickCount() - start > timeoutMs) return false;
      Sleep(POLL_MS);
    }
  }

  // Looks at the list on the screen every EVERY_MS, LOOKS times, while its row count is
  // followed in between: each look must show painted at least the rows the list held LATE_MS
  // before it (as many as fit). The count is taken as the program answers, so a row counted at
  // a moment was in the list by then. Prints each look; fails after the last if any fell short.
  void ExpectPainted(HWND list, int looks, int everyMs, int lateMs) {
    std::vector<std::pair<DWORD, int>> counts;
    DWORD start = GetTickCount();
    std::string shortLooks;
    for (int look = 1; look <= looks; ++look) {
      DWORD due = start + static_cast<DWORD>(look * everyMs);
      while (static_cast<LONG>(GetTickCount() - due) < 0) {
        int n = static_cast<int>(Ask(list, LVM_GETITEMCOUNT));
        counts.emplace_back(GetTickCount(), n);
        Sleep(5);
      }
      DWORD at = GetTickCount();
      int rows = static_cast<int>(Ask(list, LVM_GETITEMCOUNT));
      RowsOnScreen screen;
      std::string problem;
      if (!ReadRowsOnScreen(list, rows, screen, problem)) Fail(problem);
      int early = 0;
      for (const auto& [when, n] : counts) {
        if (at - when >= static_cast<DWORD>(lateMs)) early = n;
      }
      int wanted = early - screen.top < screen.fit ? early - screen.top : screen.fit;
      std::string line = "look " + std::to_string(look) + " at " + std::to_string(at - start) + " ms: " +
                         std::to_string(rows) + " rows, " + std::to_string(early) + " of them " +
                         std::to_string(lateMs) + " ms before, " + std::to_string(screen.fit) + " fit, " +
                         std::to_string(screen.painted) + " painted from row " + std::to_string(screen.top);
      std::cout << line << "; status " << Status() << std::endl;
      if (screen.painted < wanted) shortLooks += (shortLooks.empty() ? "" : "; ") + line;
    }
    if (!shortLooks.empty()) Fail("rows not painted: " + shortLooks);
  }

  void Start(const std::vector<std::string>& args) {
    std::string line;
    for (size_t i = 1; i < args.size(); ++i) line += (i > 1 ? " \"" : "\"") + args[i] + "\"";
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    std::vector<char> command(line.begin(), line.end());
    command.push_back('\0');
    if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &target.process)) {
      Fail("cannot start " + args[1] + " (error " + std::to_string(GetLastError()) + ")");
    }
    target.processId = target.process.dwProcessId;
    WaitForInputIdle(target.process.hProcess, DEFAULT_TIMEOUT);
  }

  void FindWindowOf(const std::string& selector, DWORD timeout) {
    HWND found = nullptr;
    if (!WaitFor(timeout, [&] { return (found = FindTopLevel(target, selector)) != nullptr; })) Fail("no window " + selector);
    target.main = found;
    if (!target.processId) {
      GetWindowThreadProcessId(found, &target.processId);
      target.process.hProcess = OpenProcess(PROCESS_ALL_ACCESS, FALSE, target.processId);
    }
    Sync(found);
  }

  // Gives the keyboard focus to a control of the target's thread, as a click would: the
  // control that had it is told that it lost it (an edit box's EN_KILLFOCUS).
  void Focus(HWND control) {
    DWORD thread = GetWindowThreadProcessId(control, nullptr);
    AttachThreadInput(GetCurrentThreadId(), thread, TRUE);
    SetForegroundWindow(Main());
    SetFocus(control);
    AttachThreadInput(GetCurrentThreadId(), thread, FALSE);
    if (!Sync(control)) Fail("the program does not answer");
  }

  // The menu bar's commands as text and identifier. Read from the window when the platform
  // lets another process read it, else (Wine) from the program file's first menu resource.
  std::vector<std::pair<std::string, int>> MenuItems() {
    std::vector<std::pair<std::string, int>> items;
    HMENU menu = GetMenu(Main());
    HMODULE module = nullptr;
    if (!menu || GetMenuItemCount(menu) <= 0) {
      menu = nullptr;
      char path[MAX_PATH] = "";
      DWORD size = sizeof path;
      if (target.process.hProcess && QueryFullProcessImageNameA(target.process.hProcess, 0, path, &size)) {
        module = LoadLibraryExA(path, nullptr, LOAD_LIBRARY_AS_DATAFILE);
      }
      LPSTR first = nullptr;
      if (module) {
        EnumResourceNamesA(module, RT_MENU, FirstResourceName, reinterpret_cast<LONG_PTR>(&first));
        if (first) menu = LoadMenuA(module, first);
      }
    }
    int n = menu ? GetMenuItemCount(menu) : 0;
    for (int i = 0; i < n; ++i) {
      char name[256] = "";
      GetMenuStringA(menu, i, name, sizeof name, MF_BYPOSITION);
      int id = GetSubMenu(menu, i) ? -1 : static_cast<int>(GetMenuItemID(menu, i));
      items.emplace_back(name, id);
    }
    if (module) {
      DestroyMenu(menu);
      FreeLibrary(module);
    }
    return items;
  }

  // A command is named as the user reads it: its text without the mnemonic's "&".
  int MenuCommand(const std::string& text) {
    for (const auto& [name, id] : MenuItems()) {
      std::string shown;
      for (char ch : name) {
        if (ch != '&') shown += ch;
      }
      if (shown == text && id >= 0) return id;
    }
    Fail("no menu command \"" + text + "\"");
  }

  std::string MenuBar() {
    std::string out;
    for (const auto& [name, id] : MenuItems()) out += (out.empty() ? "" : "\t") + name + "=" + std::to_string(id);
    return out;
  }

  // Hands a message to the window's thread ahead of its posted ones and waits until it has
  // been handled, or until the handling has entered a modal loop (an ERROR box): a message
  // sent after it is answered at the first of the two.
  void Act(HWND to, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!SendNotifyMessageA(to, message, wParam, lParam)) Fail("cannot reach the window");
    // A command may close the window (Exit): no answer from a window gone is no failure.
    if (!Sync(to, 60000) && IsWindow(to)) Fail("the program does not answer");
  }

  void PostCommand(HWND to, int id, int code, HWND from) {
    Act(to, WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(from));
  }

  void Select(HWND combo, const std::string& which) {
    LRESULT index;
    if (which.rfind("text:", 0) == 0) {
      std::vector<std::string> items = ComboItems(combo);
      index = 0;
      while (index < static_cast<LRESULT>(items.size()) && items[index] != which.substr(5)) ++index;
      if (index == static_cast<LRESULT>(items.size())) Fail("no entry " + which);
    } else {
      index = std::atoi(which.c_str());
    }
    if (Ask(combo, CB_SETCURSEL, index) == CB_ERR) Fail("no entry " + which);
    // Choosing with the mouse or the keyboard tells the parent; CB_SETCURSEL alone does not.
    PostCommand(GetParent(combo), GetDlgCtrlID(combo), CBN_SELCHANGE, combo);
  }

  std::vector<std::vector<std::string>> Rows(HWND list) {
    int columns = 0;
    if (!ListViewColumnCount(list, columns)) Fail("the list view does not answer");
    int rows = static_cast<int>(Ask(list, LVM_GETITEMCOUNT));
    std::vector<std::vector<std::string>> out(rows);
    for (int r = 0; r < rows; ++r) {
      for (int c = 0; c < columns; ++c) {
        std::string cell;
        if (!ListViewCell(list, r, c, cell)) Fail("cannot read row " + std::to_string(r));
        out[r].push_back(cell);
      }
    }
    return out;
  }

  void PostMouse(HWND window, UINT message, POINT p) {
    PostMessageA(window, message, message == WM_LBUTTONUP ? 0 : MK_LBUTTON, MAKELPARAM(p.x, p.y));
  }

  void Activate(HWND list, int row, const std::string& how) {
    RECT r;
    if (!ListViewRowRect(list, row, r)) Fail("no row " + std::to_string(row));
    POINT p = {r.left + 4, (r.top + r.bottom) / 2};
    if (how == "key") {
      Focus(list);
      if (!ListViewFocusRow(list, row)) Fail("cannot focus row " + std::to_string(row));
      // A real key press: the list must be the focus of the foreground window.
      INPUT keys[2] = {};
      keys[0].type = keys[1].type = INPUT_KEYBOARD;
      keys[0].ki.wVk = keys[1].ki.wVk = VK_RETURN;
      keys[1].ki.dwFlags = KEYEVENTF_KEYUP;
      if (SendInput(2, keys, sizeof keys[0]) != 2) Fail("the key press was not taken");
    } else if (how == "double-click") {
      PostMouse(list, WM_LBUTTONDOWN, p);
      PostMouse(list, WM_LBUTTONUP, p);
      PostMouse(list, WM_LBUTTONDBLCLK, p);
      PostMouse(list, WM_LBUTTONUP, p);
    } else {
      Fail("activate takes key or double-click");
    }
    Sync(list);
  }

  // Sets the client area to w x h by moving the outer frame until the client matches.
  void Resize(int w, int h) {
    HWND main = Main();
    for (int attempt = 0; attempt < 4; ++attempt) {
      RECT outer, client;
      GetWindowRect(main, &outer);
      GetClientRect(main, &client);
      int dw = w - client.right, dh = h - client.bottom;
      if (!dw && !dh) return;
      SetWindowPos(main, nullptr, 0, 0, outer.right - outer.left + dw, outer.bottom - outer.top + dh, SWP_NOMOVE | SWP_NOZORDER);
      Sync(main);
    }
    RECT client;
    GetClientRect(main, &client);
    Fail("the client area stays " + std::to_string(client.right) + "x" + std::to_string(client.bottom));
  }

  std::string Print(const std::vector<std::string>& a) {
    const std::string& what = a.at(1);
    if (what == "text") return TextOf(Control(a.at(2)));
    if (what == "status") return Status();
    if (what == "client") {
      RECT c;
      GetClientRect(Main(), &c);
      return std::to_string(c.right) + " " + std::to_string(c.bottom);
    }
    if (what == "menu") return MenuBar();
    if (what == "focus") {
      // The control with the keyboard focus in the program's thread.
      GUITHREADINFO info = {};
      info.cbSize = sizeof info;
      if (!GetGUIThreadInfo(GetWindowThreadProcessId(Main(), nullptr), &info)) Fail("cannot read the focus");
      return ChildName(Main(), info.hwndFocus);
    }
    HWND c = Control(a.at(2));
    if (what == "rect") {
      RECT r = RectInParent(c);
      return std::to_string(r.left) + " " + std::to_string(r.top) + " " + std::to_string(r.right - r.left) + " " + std::to_string(r.bottom - r.top);
    }
    if (what == "visible") return IsWindowVisible(c) ? "1" : "0";
    if (what == "dropped") {
      // A drop-down list: the field's height, the height of field and list together, a row's height.
      // Wine carries the rectangle of CB_GETDROPPEDCONTROLRECT across processes itself (and
      // answers 0, its CB_OKAY).
      RECT field = RectInParent(c);
      RECT dropped = {};
      Ask(c, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&dropped));
      if (dropped.bottom <= dropped.top) Fail("cannot read the dropped rectangle");
      return std::to_string(field.bottom - field.top) + " " + std::to_string(dropped.bottom - dropped.top) + " " +
             std::to_string(Ask(c, CB_GETITEMHEIGHT, 0));
    }
    if (what == "count") return std::to_string(Ask(c, LVM_GETITEMCOUNT));
    if (what == "checked") return std::to_string(Ask(c, BM_GETCHECK));
    if (what == "class") return ClassOf(c);
    if (what == "enabled") return IsWindowEnabled(c) ? "1" : "0";  // a window under a modal box is not
    if (what == "selection") return std::to_string(static_cast<int>(Ask(c, CB_GETCURSEL)));
    if (what == "items") {
      std::string out;
      // Joined by position, so that a blank item keeps its line.
      std::vector<std::string> items = ComboItems(c);
      for (size_t i = 0; i < items.size(); ++i) out += (i ? "\n" : "") + items[i];
      return out;
    }
    if (what == "rows") {
      std::string out;
      auto rows = Rows(c);
      for (size_t r = 0; r < rows.size(); ++r) {
        for (size_t k = 0; k < rows[r].size(); ++k) out += (k ? "\t" : "") + rows[r][k];
        if (r + 1 < rows.size()) out += "\n";
      }
      return out;
    }
    if (what == "columns") {
      int n = 0;
      if (!ListViewColumnCount(c, n)) Fail("the list view does not answer");
      std::string out;
      for (int i = 0; i < n; ++i) {
        std::string heading;
        int width = 0;
        if (!ListViewColumn(c, i, heading, width)) Fail("cannot read column " + std::to_string(i));
        out += (i ? "\n" : "") + heading + "\t" + std::to_string(width);
      }
      return out;
    }
    Fail("print: unknown item \"" + what + "\"");
  }

  void Expect(const std::string& what, const std::string& expected, const std::string& actual) {
    if (expected != actual) Fail(what + ": expected \"" + Escape(expected) + "\", got \"" + Escape(actual) + "\"");
  }

  // The text a user has copied, for a paste with real keys (Ctrl+V).
  void SetClipboard(const std::string& text) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
    if (!block) Fail("no memory for the clipboard");
    std::memcpy(GlobalLock(block), text.c_str(), text.size() + 1);
    GlobalUnlock(block);
    if (!OpenClipboard(nullptr)) {
      GlobalFree(block);
      Fail("cannot open the clipboard");
    }
    EmptyClipboard();
    bool set = SetClipboardData(CF_TEXT, block) != nullptr;
    CloseClipboard();
    if (!set) {
      GlobalFree(block);
      Fail("cannot set the clipboard");
    }
  }

  HWND WaitErrorBox(DWORD timeout) {
    HWND box = nullptr;
    WaitFor(timeout, [&] { return (box = FindErrorBox(target)) != nullptr; }, false);
    return box;
  }

  void Run(const std::vector<std::string>& a);
  void RunRealInput(const std::vector<std::string>& a);
};

DWORD TimeoutArg(const std::vector<std::string>& a, size_t at) {
  return a.size() > at ? static_cast<DWORD>(std::strtoul(a[at].c_str(), nullptr, 10)) : DEFAULT_TIMEOUT;
}

void Need(const std::vector<std::string>& a, size_t n, const char* usage) {
  if (a.size() < n) throw Failure{std::string("usage: ") + usage};
}

void Driver::Run(const std::vector<std::string>& a) {
  const std::string& c = a[0];
  if (c == "start") { Need(a, 2, "start EXE [ARG...]"); Start(a); }
  else if (c == "window") { Need(a, 2, "window class:NAME|title:TEXT [MS]"); FindWindowOf(a[1], TimeoutArg(a, 2)); }
  else if (c == "wait-gone") {
    Need(a, 2, "wait-gone class:NAME|title:TEXT [MS]");
    if (!WaitFor(TimeoutArg(a, 2), [&] { return FindTopLevel(target, a[1]) == nullptr; })) Fail("the window " + a[1] + " stays");
  }
  else if (c == "print") { Need(a, 2, "print WHAT [CONTROL]"); std::cout << Print(a) << std::endl; }
  else if (c == "echo") { for (size_t i = 1; i < a.size(); ++i) std::cout << (i > 1 ? " " : "") << a[i]; std::cout << std::endl; }
  else if (c == "sleep") { Need(a, 2, "sleep MS"); Sleep(std::atoi(a[1].c_str())); }
  else if (c == "clipboard") { Need(a, 2, "clipboard TEXT"); SetClipboard(a[1]); }
  else if (c == "sync") { if (!Sync(Main())) Fail("the program does not answer"); }
  else if (c == "set-text") {
    Need(a, 3, "set-text CONTROL TEXT");
    SetText(Control(a[1]), a[2]);
  }
  else if (c == "focus") { Need(a, 2, "focus CONTROL"); Focus(Control(a[1])); }
  else if (c == "enter") {
    Need(a, 3, "enter CONTROL TEXT");
    HWND ctl = Control(a[1]);
    Focus(ctl);
    SetText(ctl, a[2]);
    Focus(Main());
  }
  else if (c == "click") { Need(a, 2, "click CONTROL"); Act(Control(a[1]), BM_CLICK, 0, 0); }
  else if (c == "menu") { Need(a, 2, "menu TEXT"); PostCommand(Main(), MenuCommand(a[1]), 0, nullptr); }
  else if (c == "command") { Need(a, 2, "command ID"); PostCommand(Main(), std::atoi(a[1].c_str()), 0, nullptr); }
  else if (c == "select") { Need(a, 3, "select CONTROL INDEX|text:TEXT"); Select(Control(a[1]), a[2]); }
  else if (c == "activate") { Need(a, 4, "activate CONTROL ROW key|double-click"); Activate(Control(a[1]), std::atoi(a[2].c_str()), a[3]); }
  else if (c == "resize") { Need(a, 3, "resize W H"); Resize(std::atoi(a[1].c_str()), std::atoi(a[2].c_str())); }
  else if (c == "wait-status" || c == "expect-status") {
    Need(a, 2, "wait-status TEXT [MS]");
    std::string last;
    if (!WaitFor(TimeoutArg(a, 2), [&] { return (last = Status()) == a[1]; })) Expect("status", a[1], last);
  }
  else if (c == "click-on-status") {
    // Sent from this thread the moment the status bar is seen to change to a text that holds
    // PART: it reaches the program wherever it next looks at its messages.
    Need(a, 3, "click-on-status CONTROL PART [MS]");
    HWND button = Control(a[1]);
    std::string before = Status(), now;
    auto changed = [&] {
      now = Status();
      if (now == before) return false;
      before = now;
      return now.find(a[2]) != std::string::npos;
    };
    DWORD start = GetTickCount();
    while (!changed()) {
      if (GetTickCount() - start > TimeoutArg(a, 3)) Fail("the status did not change to \"" + a[2] + "...\"");
    }
    Act(button, BM_CLICK, 0, 0);
  }
  else if (c == "capture") {
    // What the screen shows of a control now, without asking the program to paint it first.
    Need(a, 3, "capture CONTROL FILE");
    std::string problem;
    if (!Screenshot(Control(a[1]), a[2], problem)) Fail(problem);
  }
  else if (c == "expect-painted") {
    Need(a, 5, "expect-painted LIST LOOKS EVERY_MS LATE_MS");
    ExpectPainted(Control(a[1]), std::atoi(a[2].c_str()), std::atoi(a[3].c_str()), std::atoi(a[4].c_str()));
  }
  else if (c == "expect") {
    Need(a, 3, "expect WHAT [CONTROL] VALUE");
    std::vector<std::string> printArgs(a.begin(), a.end() - 1);
    Expect(a[1] + (a.size() > 3 ? " of " + a[2] : ""), a.back(), Print(printArgs));
  }
  else if (c == "expect-cell") {
    Need(a, 5, "expect-cell CONTROL ROW COLUMN TEXT");
    std::string cell;
    if (!ListViewCell(Control(a[1]), std::atoi(a[2].c_str()), std::atoi(a[3].c_str()), cell)) Fail("cannot read the cell");
    Expect("cell " + a[2] + "," + a[3], a[4], cell);
  }
  else if (c == "expect-row-count") {
    Need(a, 3, "expect-row-count CONTROL N");
    Expect("rows of " + a[1], a[2], std::to_string(Ask(Control(a[1]), LVM_GETITEMCOUNT)));
  }
  else if (c == "wait-rows") {
    Need(a, 3, "wait-rows CONTROL N [MS]");
    HWND list = Control(a[1]);
    LRESULT n = 0;
    // "N+": at least N rows, for a list that keeps growing.
    bool atLeast = !a[2].empty() && a[2].back() == '+';
    LRESULT want = std::atoi(a[2].c_str());
    if (!WaitFor(TimeoutArg(a, 3), [&] { n = Ask(list, LVM_GETITEMCOUNT); return atLeast ? n >= want : n == want; })) {
      Expect("rows of " + a[1], a[2], std::to_string(n));
    }
  }
  else if (c == "expect-missing") {
    Need(a, 2, "expect-missing CONTROL");
    std::string problem;
    if (FindControl(Main(), a[1], problem)) Fail(a[1] + " exists");
  }
  else if (c == "expect-error" || c == "error") {
    HWND box = WaitErrorBox(TimeoutArg(a, c == "error" ? 1 : 2));
    if (!box) Fail("no ERROR box");
    std::string text = MessageBoxText(box);
    // Owned by the main window, once the program has one: the box stays in front of it and the
    // window takes no input meanwhile.
    HWND owner = GetWindow(box, GW_OWNER);
    if (target.main && IsWindow(target.main) && owner != target.main) Fail("the ERROR box is not owned by the main window");
    if (c == "error") std::cout << text << std::endl;
    else { Need(a, 2, "expect-error TEXT [MS]"); Expect("ERROR box", a[1], text); }
    CloseMessageBox(box);
    if (!WaitFor(DEFAULT_TIMEOUT, [&] { return !IsWindow(box) || !IsWindowVisible(box); }, false)) Fail("the ERROR box stays");
  }
  else if (c == "expect-no-error") {
    HWND box = WaitErrorBox(a.size() > 1 ? TimeoutArg(a, 1) : 300);
    if (box) Fail("an ERROR box is shown: \"" + Escape(MessageBoxText(box)) + "\"");
  }
  else if (c == "screenshot") {
    Need(a, 2, "screenshot FILE");
    HWND main = Main();
    SetWindowPos(main, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    RedrawWindow(main, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME | RDW_UPDATENOW);
    Sync(main);
    Sleep(300);
    std::string problem;
    if (!Screenshot(main, a[1], problem)) Fail(problem);
  }
  else if (c == "wait-lines") {
    Need(a, 3, "wait-lines FILE N [MS]");
    int want = std::atoi(a[2].c_str()), have = 0;
    auto count = [&] {
      std::ifstream in(a[1]);
      std::string line;
      have = 0;
      while (std::getline(in, line)) ++have;
      return have >= want;
    };
    if (!WaitFor(TimeoutArg(a, 3), count)) Fail(a[1] + " has " + std::to_string(have) + " lines, not " + a[2]);
  }
  else if (c == "wait-text") {
    Need(a, 3, "wait-text FILE TEXT [MS]");
    auto holds = [&] {
      std::ifstream in(a[1]);
      std::string line;
      while (std::getline(in, line)) {
        if (line.find(a[2]) != std::string::npos) return true;
      }
      return false;
    };
    if (!WaitFor(TimeoutArg(a, 3), holds)) Fail(a[1] + " has no line with \"" + a[2] + "\"");
  }
  else if (c == "stopwatch") {
    Need(a, 2, "stopwatch start|print");
    LARGE_INTEGER now, frequency;
    QueryPerformanceCounter(&now);
    QueryPerformanceFrequency(&frequency);
    if (a[1] == "start") stopwatchStart = now;
    else std::cout << "stopwatch " << (now.QuadPart - stopwatchStart.QuadPart) * 1000 / frequency.QuadPart << " ms" << std::endl;
  }
  else if (c == "show") {
    Need(a, 2, "show 0|1 [CONTROL]");
    HWND w = a.size() > 2 ? Control(a[2]) : Main();
    ShowWindow(w, a[1] == "1" ? SW_SHOW : SW_HIDE);
    Sync(Main());
  }
  else if (c == "hold-file") {
    Need(a, 2, "hold-file PATH");
    HANDLE file = CreateFileA(a[1].c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) Fail("cannot open " + a[1]);
    heldFiles.push_back(file);
  }
  else if (c == "release-files") {
    for (HANDLE file : heldFiles) CloseHandle(file);
    heldFiles.clear();
  }
  else if (c == "close") { SendNotifyMessageA(Main(), WM_CLOSE, 0, 0); }
  else if (c == "wait-exit") {
    if (!target.process.hProcess) Fail("no program was started");
    if (WaitForSingleObject(target.process.hProcess, TimeoutArg(a, 1)) != WAIT_OBJECT_0) Fail("the program did not end");
    DWORD code = 0;
    GetExitCodeProcess(target.process.hProcess, &code);
    std::cout << "exit " << code << std::endl;
    target.main = nullptr;
  }
  else if (c == "press" || c == "key" || c == "type" || c.rfind("mouse-", 0) == 0 || c == "set-date" || c == "syscommand") RunRealInput(a);
  else Fail("unknown command \"" + c + "\"");
}

// Real keyboard and mouse input (SendInput) and the date-time picker.
void Driver::RunRealInput(const std::vector<std::string>& a) {
  const std::string& c = a[0];
  if (c == "press") {
    Need(a, 3, "press CONTROL enter|escape|tab|VK");
    Focus(Control(a[1]));
    if (!PressKey(a[2])) Fail("no key " + a[2]);
    if (IsWindow(target.main)) Sync(target.main);  // the key may have closed the window
  } else if (c == "key") {
    Need(a, 2, "key [shift+|ctrl+|alt+]enter|escape|tab|CHARACTER|VK");
    if (!PressKey(a[1])) Fail("no key " + a[1]);
    if (IsWindow(target.main)) Sync(target.main);
  } else if (c == "type") {
    Need(a, 2, "type TEXT");
    if (!TypeText(a[1])) Fail("cannot type \"" + a[1] + "\"");
    if (IsWindow(target.main)) Sync(target.main);
  } else if (c == "mouse-click") {
    Need(a, 2, "mouse-click CONTROL [X Y]");
    HWND control = Control(a[1]);
    RECT r;
    GetClientRect(control, &r);
    POINT at = a.size() > 3 ? POINT{std::atoi(a[2].c_str()), std::atoi(a[3].c_str())} : POINT{r.right / 2, r.bottom / 2};
    SetForegroundWindow(Main());
    ClickAt(control, at);
    if (IsWindow(target.main)) Sync(target.main);
  } else if (c == "mouse-double-click") {
    Need(a, 3, "mouse-double-click LIST ROW | mouse-double-click CONTROL X Y");
    HWND control = Control(a[1]);
    POINT at = {std::atoi(a[2].c_str()), a.size() > 3 ? std::atoi(a[3].c_str()) : 0};
    if (a.size() == 3) {
      RECT r;
      if (!ListViewRowRect(control, at.x, r)) Fail("no row " + a[2]);
      at = POINT{r.left + 4, (r.top + r.bottom) / 2};
    }
    SetForegroundWindow(Main());
    DoubleClickAt(control, at);
    Sync(control);
  } else if (c == "mouse-down") {
    // Not synchronised: the button is taken when the program next takes its input.
    Need(a, 2, "mouse-down CONTROL [X Y]");
    HWND control = Control(a[1]);
    RECT r;
    GetClientRect(control, &r);
    POINT at = {r.right / 2, r.bottom / 2};
    if (a.size() > 3) at = POINT{std::atoi(a[2].c_str()), std::atoi(a[3].c_str())};
    SetForegroundWindow(Main());
    ButtonAt(control, at, true);
  } else if (c == "mouse-up") {
    // At once, where mouse-down left the pointer, asking nothing of the program first: a click is
    // taken on the release, and a test looks at the program just before it.
    ButtonAt(nullptr, POINT{}, false);
  } else if (c == "mouse-drag") {
    Need(a, 5, "mouse-drag CONTROL X FROM_Y TO_Y [STEP]");
    SetForegroundWindow(Main());
    int step = a.size() > 5 ? std::atoi(a[5].c_str()) : 3;
    DragAt(Control(a[1]), std::atoi(a[2].c_str()), std::atoi(a[3].c_str()), std::atoi(a[4].c_str()), step);
    Sync(Main());
  } else if (c == "syscommand") {
    Need(a, 2, "syscommand ID");
    PostMessageA(Main(), WM_SYSCOMMAND, static_cast<WPARAM>(std::atoi(a[1].c_str())), 0);
    Sync(Main());
  } else if (c == "mouse-move") {
    Need(a, 4, "mouse-move CONTROL X Y");
    MoveTo(Control(a[1]), POINT{std::atoi(a[2].c_str()), std::atoi(a[3].c_str())});
    Sync(Main());
  } else if (c == "set-date") {
    Need(a, 3, "set-date PICKER M/D/YYYY");
    int month = 0, day = 0, year = 0;
    if (std::sscanf(a[2].c_str(), "%d/%d/%d", &month, &day, &year) != 3) Fail("set-date takes M/D/YYYY");
    if (!SetPickerDate(Control(a[1]), month, day, year)) Fail("the picker does not take " + a[2]);
  } else {
    Fail("unknown command \"" + c + "\"");
  }
}

int Usage() {
  std::fputs("usage: guidrive SCRIPT...    (\"-\" reads standard input; see tests/gui/README.md)\n", stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  // Lines end in a line feed alone, as the shell that reads them expects.
  _setmode(_fileno(stdout), _O_BINARY);
  Driver driver;
  int status = 0;
  for (int i = 1; i < argc && status == 0; ++i) {
    std::string name = argv[i];
    std::ifstream file;
    if (name != "-") {
      file.open(name);
      if (!file) {
        std::fprintf(stderr, "guidrive: cannot read %s\n", name.c_str());
        status = 2;
        break;
      }
    }
    std::istream& in = name == "-" ? std::cin : file;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
      std::vector<std::string> args;
      std::string problem;
      if (!SplitCommandLine(line, args, problem)) {
        std::fprintf(stderr, "guidrive: %s:%d: %s\n", name.c_str(), number, problem.c_str());
        status = 2;
        break;
      }
      if (args.empty()) continue;
      try {
        driver.Run(args);
      } catch (const Failure& f) {
        std::fprintf(stderr, "guidrive: %s:%d: %s: %s\n", name.c_str(), number, line.c_str(), f.message.c_str());
        status = 1;
        break;
      } catch (const std::out_of_range&) {
        std::fprintf(stderr, "guidrive: %s:%d: %s: missing argument\n", name.c_str(), number, line.c_str());
        status = 2;
        break;
      }
    }
  }
  // A program left running (the script failed, or ended without closing it) is ended here,
  // so that no window outlives the test.
  if (driver.target.process.hProcess && WaitForSingleObject(driver.target.process.hProcess, 0) == WAIT_TIMEOUT) {
    TerminateProcess(driver.target.process.hProcess, 99);
  }
  return status;
}
