// Real input for the GUI driver: SendInput for keys and the mouse, the picker set remotely.
#include "real_input.h"

#include <commctrl.h>

#include <cstdlib>
#include <vector>

#include "remote_controls.h"
#include "target.h"

namespace {

const DWORD STEP_PAUSE_MS = 15;
const DWORD FOLLOW_PAUSE_MS = 60;

void SendKey(WORD key, bool up) {
  INPUT input = {};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = key;
  input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
  SendInput(1, &input, sizeof input);
}

void SendButton(DWORD flags) {
  INPUT input = {};
  input.type = INPUT_MOUSE;
  input.mi.dwFlags = flags;
  SendInput(1, &input, sizeof input);
  Sleep(STEP_PAUSE_MS);
}

// Puts the pointer on a point of the window's client area, as the hand moves it there.
void PointerAt(HWND window, POINT client) {
  POINT screen = client;
  ClientToScreen(window, &screen);
  SetCursorPos(screen.x, screen.y);
  INPUT input = {};
  input.type = INPUT_MOUSE;
  input.mi.dx = (screen.x * 65535 + GetSystemMetrics(SM_CXSCREEN) / 2) / (GetSystemMetrics(SM_CXSCREEN) - 1);
  input.mi.dy = (screen.y * 65535 + GetSystemMetrics(SM_CYSCREEN) / 2) / (GetSystemMetrics(SM_CYSCREEN) - 1);
  input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
  SendInput(1, &input, sizeof input);
  Sleep(STEP_PAUSE_MS);
}

}  // namespace

namespace {

// A character's key and whether Shift goes with it, from the keyboard layout; false for none.
bool KeyOfCharacter(char ch, WORD& code, bool& shift) {
  SHORT scan = VkKeyScanA(ch);
  if (scan == -1) return false;
  code = LOBYTE(scan);
  shift = (HIBYTE(scan) & 1) != 0;
  return true;
}

void Stroke(WORD code, const std::vector<WORD>& held) {
  for (WORD m : held) {
    SendKey(m, false);
    Sleep(STEP_PAUSE_MS);
  }
  SendKey(code, false);
  Sleep(STEP_PAUSE_MS);
  SendKey(code, true);
  Sleep(STEP_PAUSE_MS);
  for (auto m = held.rbegin(); m != held.rend(); ++m) {
    SendKey(*m, true);
    Sleep(STEP_PAUSE_MS);
  }
}

}  // namespace

bool PressKey(const std::string& key) {
  std::vector<WORD> held;
  std::string name = key;
  for (;;) {
    size_t plus = name.find('+');
    if (plus == std::string::npos || plus + 1 == name.size()) break;
    std::string modifier = name.substr(0, plus);
    if (modifier == "shift") held.push_back(VK_SHIFT);
    else if (modifier == "ctrl") held.push_back(VK_CONTROL);
    else if (modifier == "alt") held.push_back(VK_MENU);
    else return false;
    name = name.substr(plus + 1);
  }
  WORD code = 0;
  bool shift = false;
  if (name == "enter") code = VK_RETURN;
  else if (name == "escape") code = VK_ESCAPE;
  else if (name == "tab") code = VK_TAB;
  else if (name.size() == 1 && !KeyOfCharacter(name[0], code, shift)) return false;
  else if (name.size() > 1) code = static_cast<WORD>(std::atoi(name.c_str()));
  if (code == 0) return false;
  Stroke(code, held);
  return true;
}

bool TypeText(const std::string& text) {
  for (char ch : text) {
    WORD code = 0;
    bool shift = false;
    if (!KeyOfCharacter(ch, code, shift)) return false;
    Stroke(code, shift ? std::vector<WORD>{VK_SHIFT} : std::vector<WORD>{});
  }
  return true;
}

void ButtonAt(HWND window, POINT client, bool down) {
  // The release comes where the press left the pointer, at once.
  if (down) PointerAt(window, client);
  SendButton(down ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP);
}

void DoubleClickAt(HWND window, POINT client) {
  PointerAt(window, client);
  SendButton(MOUSEEVENTF_LEFTDOWN);
  SendButton(MOUSEEVENTF_LEFTUP);
  SendButton(MOUSEEVENTF_LEFTDOWN);
  SendButton(MOUSEEVENTF_LEFTUP);
}

void DragAt(HWND window, int x, int from, int to, int step) {
  PointerAt(window, POINT{x, from});
  SendButton(MOUSEEVENTF_LEFTDOWN);
  if (step < 1) step = 1;
  if (to < from) step = -step;
  // Each step waits for the program to have followed it, as a hand waits for the band: a pointer
  // that runs ahead leaves the band, and the dialog then no longer hears it.
  HWND top = GetAncestor(window, GA_ROOT);
  for (int y = from + step; (step > 0 ? y < to : y > to); y += step) {
    PointerAt(window, POINT{x, y});
    Sleep(FOLLOW_PAUSE_MS);
    Sync(top);
  }
  PointerAt(window, POINT{x, to});
  Sleep(FOLLOW_PAUSE_MS);
  SendButton(MOUSEEVENTF_LEFTUP);
}

void MoveTo(HWND window, POINT client) { PointerAt(window, client); }

void ClickAt(HWND window, POINT client) {
  PointerAt(window, client);
  SendButton(MOUSEEVENTF_LEFTDOWN);
  SendButton(MOUSEEVENTF_LEFTUP);
}

bool SetPickerDate(HWND picker, int month, int day, int year) {
  SYSTEMTIME time = {};
  time.wYear = static_cast<WORD>(year);
  time.wMonth = static_cast<WORD>(month);
  time.wDay = static_cast<WORD>(day);
  RemoteBlock block(picker, sizeof time);
  if (!block.Ok() || !block.Write(0, &time, sizeof time)) return false;
  DWORD_PTR result = 0;
  return SendMessageTimeoutA(picker, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(block.At(0)), SMTO_NORMAL,
                             5000, &result) != 0 &&
         result != 0;
}
