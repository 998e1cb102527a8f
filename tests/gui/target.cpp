// Finding the target's windows and controls, its ERROR boxes, and screenshots of them.
#include "target.h"

#include <cstdio>
#include <cstdlib>

#include "png_writer.h"

namespace {

struct Enumeration {
  const Target* target;
  std::vector<HWND> windows;
};

BOOL CALLBACK CollectTopLevel(HWND window, LPARAM context) {
  auto* e = reinterpret_cast<Enumeration*>(context);
  DWORD pid = 0;
  GetWindowThreadProcessId(window, &pid);
  if (!e->target->processId || pid == e->target->processId) e->windows.push_back(window);
  return TRUE;
}

BOOL CALLBACK CollectChild(HWND window, LPARAM context) {
  auto* list = reinterpret_cast<std::vector<HWND>*>(context);
  list->push_back(window);
  return TRUE;
}

// Direct children of parent in creation order: GW_CHILD is the top of the z-order, and a child
// window is placed below its older siblings when it is created.
std::vector<HWND> Children(HWND parent) {
  std::vector<HWND> out;
  for (HWND c = GetWindow(parent, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) out.push_back(c);
  return out;
}

// Splits "name[:K]" into the name and K (1 when absent).
void SplitIndex(const std::string& value, std::string& name, int& index) {
  index = 1;
  name = value;
  size_t colon = value.rfind(':');
  if (colon != std::string::npos && colon + 1 < value.size()) {
    char* end = nullptr;
    long k = std::strtol(value.c_str() + colon + 1, &end, 10);
    if (*end == '\0' && k > 0) {
      index = static_cast<int>(k);
      name = value.substr(0, colon);
    }
  }
}

}  // namespace

std::vector<HWND> TopLevelWindows(const Target& target) {
  Enumeration e{&target, {}};
  EnumWindows(CollectTopLevel, reinterpret_cast<LPARAM>(&e));
  return e.windows;
}

std::string ClassOf(HWND window) {
  char name[256] = "";
  GetClassNameA(window, name, sizeof name);
  return name;
}

std::string TextOf(HWND window) {
  std::vector<wchar_t> text(8192, L'\0');
  DWORD_PTR length = 0;
  if (!SendMessageTimeoutW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()), SMTO_NORMAL, 5000, &length)) return "";
  text.back() = L'\0';
  int size = WideCharToMultiByte(CP_ACP, 0, text.data(), -1, nullptr, 0, nullptr, nullptr);
  std::string out(size > 0 ? size : 1, '\0');
  WideCharToMultiByte(CP_ACP, 0, text.data(), -1, &out[0], size, nullptr, nullptr);
  out.resize(size > 0 ? size - 1 : 0);
  return out;
}

HWND FindTopLevel(const Target& target, const std::string& selector) {
  bool byClass = selector.rfind("class:", 0) == 0;
  bool byTitle = selector.rfind("title:", 0) == 0;
  if (!byClass && !byTitle) return nullptr;
  std::string want = selector.substr(6);
  for (HWND w : TopLevelWindows(target)) {
    if (byClass && ClassOf(w) == want) return w;
    if (byTitle && TextOf(w) == want) return w;
  }
  return nullptr;
}

std::string ChildName(HWND parent, HWND control) {
  if (control && control == parent) return "main";
  while (control && GetParent(control) != parent) control = GetParent(control);
  std::vector<HWND> direct = Children(parent);
  for (size_t i = 0; control && i < direct.size(); ++i) {
    if (direct[i] == control) return "child:" + std::to_string(i);
  }
  return "none";
}

HWND FindControl(HWND parent, const std::string& selector, std::string& problem) {
  if (selector == "main") return parent;
  size_t colon = selector.find(':');
  if (colon == std::string::npos) {
    problem = "a control is named id:N, class:NAME, text:TEXT, child:N or main, not \"" + selector + "\"";
    return nullptr;
  }
  std::string kind = selector.substr(0, colon), value = selector.substr(colon + 1), name;
  int index = 1;
  std::vector<HWND> all;
  if (kind == "child") {
    std::vector<HWND> direct = Children(parent);
    size_t n = std::strtoul(value.c_str(), nullptr, 10);
    return n < direct.size() ? direct[n] : nullptr;
  }
  EnumChildWindows(parent, CollectChild, reinterpret_cast<LPARAM>(&all));
  SplitIndex(value, name, index);
  for (HWND c : all) {
    bool match = false;
    if (kind == "id") match = GetDlgCtrlID(c) == std::atoi(name.c_str());
    else if (kind == "class") match = lstrcmpiA(ClassOf(c).c_str(), name.c_str()) == 0;
    else if (kind == "text") match = TextOf(c) == name;
    else {
      problem = "unknown control kind \"" + kind + "\"";
      return nullptr;
    }
    if (match && --index == 0) return c;
  }
  return nullptr;
}

HWND FindErrorBox(const Target& target) {
  for (HWND w : TopLevelWindows(target)) {
    if (ClassOf(w) == "#32770" && IsWindowVisible(w) && TextOf(w) == "ERROR") return w;
  }
  return nullptr;
}

std::string MessageBoxText(HWND box) {
  for (HWND c : Children(box)) {
    if (lstrcmpiA(ClassOf(c).c_str(), "Static") == 0) {
      std::string text = TextOf(c);
      if (!text.empty()) return text;
    }
  }
  return "";
}

void CloseMessageBox(HWND box) {
  HWND ok = GetDlgItem(box, IDOK);
  if (ok) PostMessageA(ok, BM_CLICK, 0, 0);
  else PostMessageA(box, WM_COMMAND, IDOK, 0);
}

bool Sync(HWND window, DWORD timeoutMs) {
  DWORD_PTR ignored;
  return SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_NORMAL, timeoutMs, &ignored) != 0;
}

RECT RectInParent(HWND window) {
  RECT r = {};
  GetWindowRect(window, &r);
  HWND parent = GetParent(window);
  if (parent && (GetWindowLongA(window, GWL_STYLE) & WS_CHILD)) MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

namespace {

bool WriteBmp(const std::string& path, int w, int h, const std::vector<uint8_t>& rgb) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  int stride = (w * 3 + 3) & ~3;
  BITMAPFILEHEADER file = {};
  BITMAPINFOHEADER info = {};
  file.bfType = 0x4D42;
  file.bfOffBits = sizeof file + sizeof info;
  file.bfSize = file.bfOffBits + stride * h;
  info.biSize = sizeof info;
  info.biWidth = w;
  info.biHeight = h;
  info.biPlanes = 1;
  info.biBitCount = 24;
  std::fwrite(&file, sizeof file, 1, f);
  std::fwrite(&info, sizeof info, 1, f);
  std::vector<uint8_t> row(stride, 0);
  for (int y = h - 1; y >= 0; --y) {
    for (int x = 0; x < w; ++x) {
      const uint8_t* p = &rgb[(y * w + x) * 3];
      row[x * 3] = p[2];
      row[x * 3 + 1] = p[1];
      row[x * 3 + 2] = p[0];
    }
    std::fwrite(row.data(), 1, row.size(), f);
  }
  return std::fclose(f) == 0;
}

}  // namespace

bool Screenshot(HWND window, const std::string& path, std::string& problem) {
  RECT r;
  GetWindowRect(window, &r);
  int w = r.right - r.left, h = r.bottom - r.top;
  if (w <= 0 || h <= 0) {
    problem = "the window has no area";
    return false;
  }
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = w;
  info.bmiHeader.biHeight = -h;  // top row first
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  bool ok = bitmap != nullptr;
  std::vector<uint8_t> rgb;
  if (ok) {
    HGDIOBJ old = SelectObject(memory, bitmap);
    ok = BitBlt(memory, 0, 0, w, h, screen, r.left, r.top, SRCCOPY) != 0;
    GdiFlush();
    const uint8_t* p = static_cast<const uint8_t*>(bits);
    for (int i = 0; ok && i < w * h; ++i) rgb.insert(rgb.end(), {p[i * 4 + 2], p[i * 4 + 1], p[i * 4]});
    SelectObject(memory, old);
    DeleteObject(bitmap);
  }
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  if (!ok) {
    problem = "the screen could not be copied";
    return false;
  }
  bool bmp = path.size() > 4 && lstrcmpiA(path.c_str() + path.size() - 4, ".bmp") == 0;
  if (!(bmp ? WriteBmp(path, w, h, rgb) : WritePng(path, w, h, rgb))) {
    problem = "cannot write " + path;
    return false;
  }
  return true;
}
