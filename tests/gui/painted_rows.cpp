// Rows of a list view as the screen shows them: the list's client area copied from the screen
// and each row's band looked at for the text colour.
#include "painted_rows.h"

#include <commctrl.h>

#include <vector>

#include "remote_controls.h"

namespace {

// Pixels of the text colour a band must hold to count as a row with text: a title's first
// letter alone has more.
const int TEXT_PIXELS = 6;

COLORREF TextColour(HWND list) {
  DWORD_PTR colour = CLR_DEFAULT;
  SendMessageTimeoutA(list, LVM_GETTEXTCOLOR, 0, 0, SMTO_NORMAL, 5000, &colour);
  return colour == CLR_DEFAULT || colour == CLR_NONE ? GetSysColor(COLOR_WINDOWTEXT) : static_cast<COLORREF>(colour);
}

// The client area as the screen shows it now, top row first, 32-bit BGRX pixels.
bool CopyClientArea(HWND list, int w, int h, std::vector<DWORD>& pixels) {
  POINT origin = {0, 0};
  ClientToScreen(list, &origin);
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = w;
  info.bmiHeader.biHeight = -h;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  bool ok = bitmap != nullptr;
  if (ok) {
    HGDIOBJ old = SelectObject(memory, bitmap);
    ok = BitBlt(memory, 0, 0, w, h, screen, origin.x, origin.y, SRCCOPY) != 0;
    GdiFlush();
    if (ok) pixels.assign(static_cast<const DWORD*>(bits), static_cast<const DWORD*>(bits) + w * h);
    SelectObject(memory, old);
    DeleteObject(bitmap);
  }
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  return ok;
}

}  // namespace

bool ReadRowsOnScreen(HWND list, int rows, RowsOnScreen& out, std::string& problem) {
  out = RowsOnScreen();
  DWORD_PTR top = 0;
  if (!SendMessageTimeoutA(list, LVM_GETTOPINDEX, 0, 0, SMTO_NORMAL, 5000, &top)) {
    problem = "the list does not answer";
    return false;
  }
  out.top = static_cast<int>(top);
  if (rows <= out.top) return true;
  RECT row;
  if (!ListViewRowRect(list, out.top, row) || row.bottom <= row.top) {
    problem = "cannot read the place of the list's first visible row";
    return false;
  }
  RECT client;
  GetClientRect(list, &client);
  int w = client.right, h = client.bottom, height = row.bottom - row.top;
  if (w <= 0 || h <= row.top) return true;
  out.fit = (h - row.top) / height;
  std::vector<DWORD> pixels;
  if (!CopyClientArea(list, w, h, pixels)) {
    problem = "the screen could not be copied";
    return false;
  }
  COLORREF text = TextColour(list);
  DWORD wanted = (GetRValue(text) << 16) | (GetGValue(text) << 8) | GetBValue(text);
  int visible = rows - out.top < out.fit ? rows - out.top : out.fit;
  for (int r = 0; r < visible; ++r) {
    int found = 0;
    for (int y = row.top + r * height; y < row.top + (r + 1) * height; ++y) {
      for (int x = 0; x < w; ++x) found += (pixels[y * w + x] & 0xFFFFFF) == wanted;
    }
    if (found < TEXT_PIXELS) break;
    ++out.painted;
  }
  return true;
}
