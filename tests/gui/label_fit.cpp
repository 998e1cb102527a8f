// label_fit.exe: do the window programs' texts fit their controls in the face GDI picks here?
// lotpage's controls are made from its own table with its own font, its result list at the
// window's size at start; lotscope's dialogs are made from the templates inside lotscope.exe.
#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "cell_text.h"
#include "control_table.h"
#include "layout.h"
#include "program.h"
#include "resource.h"

namespace {

const char WANTED_FACE[] = "MS Sans Serif";
int failures = 0;

void Check(bool fits, const std::string& what, int needed, int room) {
  std::printf("%s %s: %d of %d\n", fits ? "ok  " : "FAIL", what.c_str(), needed, room);
  if (!fits) ++failures;
}

// A measurement that is shown but does not fail the run.
void Measure(const std::string& what, int needed, int room) {
  std::printf("%s %s: %d of %d\n", needed <= room ? "fits" : "cut ", what.c_str(), needed, room);
}

std::string FaceOf(HFONT font, int& height) {
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, font);
  char face[LF_FACESIZE] = "";
  GetTextFaceA(dc, sizeof face, face);
  TEXTMETRICA metrics = {};
  GetTextMetricsA(dc, &metrics);
  height = metrics.tmHeight;
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  return face;
}

void CheckFace(const char* program, HFONT font) {
  int height = 0;
  std::string face = FaceOf(font, height);
  std::printf("%s: face \"%s\", height %d\n", program, face.c_str(), height);
  if (face != WANTED_FACE) {
    std::printf("FAIL %s: GDI picked \"%s\" for \"%s\"\n", program, face.c_str(), WANTED_FACE);
    ++failures;
  }
}

SIZE TextSize(HWND control, HFONT font, const char* text) {
  HDC dc = GetDC(control);
  HGDIOBJ old = SelectObject(dc, font);
  SIZE size = {};
  GetTextExtentPoint32A(dc, text, static_cast<int>(std::strlen(text)), &size);
  SelectObject(dc, old);
  ReleaseDC(control, dc);
  return size;
}

std::string Quoted(const char* text) { return std::string("\"") + text + "\""; }

// Room for the text inside a static or button control: a check box's box and the gap after it,
// a push button's edges and focus rectangle take their share of the client width.
int TextRoom(HWND control, const std::string& className, DWORD style) {
  RECT client;
  GetClientRect(control, &client);
  int room = client.right;
  if (lstrcmpiA(className.c_str(), "BUTTON") == 0) {
    DWORD kind = style & BS_TYPEMASK;
    if (kind == BS_CHECKBOX || kind == BS_AUTOCHECKBOX) room -= GetSystemMetrics(SM_CXMENUCHECK) + 4;
    else room -= 4 * GetSystemMetrics(SM_CXEDGE);
  }
  return room;
}

// How many rows, from the first to the last, hold dark pixels that a drawing leaves in a white
// bitmap of the given size, between the columns left and right.
int InkRows(HDC like, int width, int height, int left, int right, void (*draw)(HDC, const void*),
            const void* context) {
  HDC dc = CreateCompatibleDC(like);
  HBITMAP bitmap = CreateCompatibleBitmap(like, width, height);
  HGDIOBJ old = SelectObject(dc, bitmap);
  RECT all = {0, 0, width, height};
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  draw(dc, context);
  int top = -1, bottom = -2;
  for (int y = 0; y < height; ++y) {
    for (int x = left; x < right && x < width; ++x) {
      COLORREF c = GetPixel(dc, x, y);
      if (GetRValue(c) + GetGValue(c) + GetBValue(c) >= 200) continue;
      if (top < 0) top = y;
      bottom = y;
      break;
    }
  }
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
  return bottom - top + 1;
}

struct TextDrawing {
  HFONT font;
  const char* text;
};

void DrawPlainText(HDC dc, const void* context) {
  const TextDrawing* t = static_cast<const TextDrawing*>(context);
  SelectObject(dc, t->font);
  SetBkMode(dc, TRANSPARENT);
  TextOutA(dc, 0, 0, t->text, static_cast<int>(std::strlen(t->text)));
}

void DrawComboClient(HDC dc, const void* combo) {
  SendMessageA(static_cast<HWND>(const_cast<void*>(combo)), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
}

// A drop-down list's selection field as the list draws it: the letters of a text with
// descenders, with the field made as lotpage makes it, must show whole in the client area
// (Wine lays the field out over the whole window, so a sizing border, which lotpage's two
// lists have, would hide their bottom rows: "Endino Todau").
void CheckSelectionField(const std::string& where, HWND combo, HFONT font) {
  const char text[] = "Ending Today";
  SendMessageA(combo, CB_SETCURSEL, SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text)), 0);
  // The list draws only when it can be seen, and without the focus its text is dark on white.
  ShowWindow(GetAncestor(combo, GA_ROOT), SW_SHOWNOACTIVATE);
  ShowWindow(combo, SW_SHOWNOACTIVATE);
  SetFocus(nullptr);
  RECT client;
  GetClientRect(combo, &client);
  HDC screen = GetDC(nullptr);
  TextDrawing reference{font, text};
  SIZE size = TextSize(combo, font, text);
  int needed = InkRows(screen, size.cx, 2 * size.cy, 0, size.cx, DrawPlainText, &reference);
  COMBOBOXINFO info = {};
  info.cbSize = sizeof info;
  GetComboBoxInfo(combo, &info);
  int shown = InkRows(screen, client.right, client.bottom, info.rcItem.left, info.rcItem.right, DrawComboClient, combo);
  ReleaseDC(nullptr, screen);
  Check(shown >= needed, where + " " + Quoted(text) + " rows of letters in the selection field", needed, shown);
}

// A date picker showing the widest date of its short format (two-digit month and day, the
// year as the format writes it): the width the picker asks for against the width it has.
void CheckPicker(const std::string& where, HWND picker) {
  SYSTEMTIME widest = {};
  widest.wYear = 2026;
  widest.wMonth = 12;
  widest.wDay = 25;
  SendMessageA(picker, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&widest));
  char text[64] = "";
  GetWindowTextA(picker, text, sizeof text);
  SIZE ideal = {};
  SendMessageA(picker, DTM_GETIDEALSIZE, 0, reinterpret_cast<LPARAM>(&ideal));
  RECT frame;
  GetWindowRect(picker, &frame);
  Check(ideal.cx <= frame.right - frame.left, where + " " + Quoted(text) + " across", ideal.cx, frame.right - frame.left);
}

// One static or button control's text against its room, across and down.
void CheckText(const std::string& where, HWND control, HFONT font) {
  char className[64] = "", text[256] = "";
  GetClassNameA(control, className, sizeof className);
  GetWindowTextA(control, text, sizeof text);
  DWORD style = static_cast<DWORD>(GetWindowLongA(control, GWL_STYLE));
  bool isStatic = lstrcmpiA(className, "STATIC") == 0;
  if (isStatic && (style & SS_TYPEMASK) == SS_ICON) return;
  if (lstrcmpiA(className, "COMBOBOX") == 0) {
    CheckSelectionField(where, control, font);
    return;
  }
  if (lstrcmpiA(className, DATETIMEPICK_CLASSA) == 0) {
    CheckPicker(where, control);
    return;
  }
  if (!*text || (!isStatic && lstrcmpiA(className, "BUTTON") != 0)) return;
  SIZE size = TextSize(control, font, text);
  RECT client;
  GetClientRect(control, &client);
  Check(size.cx <= TextRoom(control, className, style), where + " " + Quoted(text) + " across", size.cx,
        TextRoom(control, className, style));
  if (isStatic) Check(size.cy <= client.bottom, where + " " + Quoted(text) + " down", size.cy, client.bottom);
}

LRESULT CALLBACK PlainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcA(window, message, wParam, lParam);
}

// The widest cells of each column the 2001 auctions give (a five-digit feedback, a two-digit bid
// count, ten days left, a ten-digit item number), the title aside: titles are cut by design.
std::vector<std::string> WidestCells() {
  ItemResult widest = {};
  widest.price = 9999.99f;
  widest.feedback = 99999;
  widest.bids = 99;
  widest.minutesLeft = 9 * 1440 + 23 * 60 + 59;
  widest.endDate = 20011231;
  widest.itemNumber = 1049999999;
  std::vector<std::string> cells(RESULT_COLUMNS);
  for (int column = 1; column < RESULT_COLUMNS; ++column) {
    char text[64] = "";
    ResultCellText(widest, column, text, sizeof text);
    cells[column] = text;
  }
  return cells;
}

// The width the list itself asks for a column: its heading, or its heading and its cells.
int NeededWidth(HWND list, int column, bool cells) {
  SendMessageA(list, LVM_SETCOLUMNWIDTH, column, MAKELPARAM(cells ? LVSCW_AUTOSIZE : LVSCW_AUTOSIZE_USEHEADER, 0));
  return static_cast<int>(SendMessageA(list, LVM_GETCOLUMNWIDTH, column, 0));
}

// The result list at the window's size at start: each heading, and each column's widest cell.
// Measured, not failed: the layout gives every column but the first the same fixed share of
// the width, and at the size at start some headings and cells need more than that share. The
// text alone is measured too: a text wider than its column is cut whatever margins a list
// draws around it, on Windows as under Wine.
void MeasureColumns(HWND window, HFONT font) {
  RECT client;
  GetClientRect(window, &client);
  int widths[RESULT_COLUMNS];
  ComputeColumnWidths(static_cast<uint16_t>(client.right), widths);
  const ControlRowEntry& row = CONTROL_TABLE[ROW_RESULT_LIST];
  HWND list = CreateWindowExA(row.exStyle, row.className, nullptr, row.style | WS_CHILD, row.x, row.y, client.right,
                              row.height, window, nullptr, GetModuleHandleA(nullptr), nullptr);
  SendMessageA(list, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
  // A last column of our own, so that none of the seven is the last, which fills the rest.
  for (int i = 0; i <= RESULT_COLUMNS; ++i) {
    LVCOLUMNA column = {};
    column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
    column.pszText = const_cast<char*>(i < RESULT_COLUMNS ? RESULT_COLUMN_TABLE[i].heading : "");
    column.cx = 50;
    column.iSubItem = i;
    SendMessageA(list, LVM_INSERTCOLUMNA, i, reinterpret_cast<LPARAM>(&column));
  }
  std::printf("lotpage: client width %ld at start\n", client.right);
  for (int i = 0; i < RESULT_COLUMNS; ++i) {
    Measure(std::string("column ") + Quoted(RESULT_COLUMN_TABLE[i].heading),
          NeededWidth(list, i, false), widths[i]);
    Measure(std::string("column ") + Quoted(RESULT_COLUMN_TABLE[i].heading) + " text alone",
            TextSize(list, font, RESULT_COLUMN_TABLE[i].heading).cx, widths[i]);
  }
  std::vector<std::string> cells = WidestCells();
  LVITEMA item = {};
  item.mask = LVIF_TEXT;
  item.pszText = const_cast<char*>("");
  SendMessageA(list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
  for (int i = 1; i < RESULT_COLUMNS; ++i) {
    LVITEMA cell = {};
    cell.iSubItem = i;
    cell.pszText = const_cast<char*>(cells[i].c_str());
    SendMessageA(list, LVM_SETITEMTEXTA, 0, reinterpret_cast<LPARAM>(&cell));
  }
  for (int i = 1; i < RESULT_COLUMNS; ++i) {
    Measure(std::string("cell ") + Quoted(cells[i].c_str()), NeededWidth(list, i, true),
          widths[i]);
    Measure(std::string("cell ") + Quoted(cells[i].c_str()) + " text alone", TextSize(list, font, cells[i].c_str()).cx,
            widths[i]);
  }
}

// lotpage: its font, every text of its control table in the control made from its row, and
// (measured only) its result list at the window's size at start.
void CheckLotpage() {
  HINSTANCE instance = GetModuleHandleA(nullptr);
  WNDCLASSA wc = {};
  wc.lpfnWndProc = PlainWindowProc;
  wc.hInstance = instance;
  wc.lpszClassName = "label_fit";
  RegisterClassA(&wc);
  HWND window = CreateWindowExA(WS_EX_CLIENTEDGE, wc.lpszClassName, "", WS_OVERLAPPEDWINDOW, 0, 0, MAIN_WINDOW_WIDTH,
                                MAIN_WINDOW_HEIGHT, nullptr, nullptr, instance, nullptr);
  HFONT font = CreateControlFont();
  CheckFace("lotpage", font);
  for (int i = 0; i < CONTROL_COUNT; ++i) {
    const ControlRowEntry& row = CONTROL_TABLE[i];
    if (lstrcmpiA(row.className, "COMBOBOX") != 0 && (!row.text || !*row.text)) continue;
    HWND control = CreateWindowExA(row.exStyle, row.className, row.text, row.style | WS_CHILD, row.x, row.y, row.width,
                                   row.height, window, nullptr, instance, nullptr);
    SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    if (lstrcmpiA(row.className, "COMBOBOX") == 0) FitSelectionField(control);  // as lotpage does
    CheckText("row " + std::to_string(i), control, font);
  }
  MeasureColumns(window, font);
  DestroyWindow(window);
}

INT_PTR CALLBACK PlainDialogProc(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

struct DialogCheck {
  HFONT font;
  std::string name;
};

BOOL CALLBACK CheckDialogChild(HWND control, LPARAM context) {
  const DialogCheck* check = reinterpret_cast<const DialogCheck*>(context);
  CheckText(check->name + " control " + std::to_string(GetDlgCtrlID(control)), control, check->font);
  return TRUE;
}

// One dialog of lotscope.exe as the dialog manager lays it out; a control whose class this
// process lacks (the viewer's ActiveX control) is left out instead of failing the dialog.
void CheckDialog(HMODULE module, int templateId, const std::string& name) {
  HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(templateId), MAKEINTRESOURCEA(5));  // RT_DIALOG
  if (!found) {
    std::printf("FAIL %s: no dialog template %d\n", name.c_str(), templateId);
    ++failures;
    return;
  }
  const BYTE* data = static_cast<const BYTE*>(LockResource(LoadResource(module, found)));
  std::vector<BYTE> copy(data, data + SizeofResource(module, found));
  WORD signature = 0;
  std::memcpy(&signature, copy.data() + 2, sizeof signature);
  size_t styleAt = signature == 0xFFFF ? 12 : 0;  // DLGTEMPLATEEX, or the plain DLGTEMPLATE
  DWORD style = 0;
  std::memcpy(&style, copy.data() + styleAt, sizeof style);
  style = (style | DS_NOFAILCREATE) & ~WS_VISIBLE;
  std::memcpy(copy.data() + styleAt, &style, sizeof style);
  HWND dialog = CreateDialogIndirectParamA(module, reinterpret_cast<LPCDLGTEMPLATEA>(copy.data()), nullptr,
                                           PlainDialogProc, 0);
  if (!dialog) {
    std::printf("FAIL %s: the dialog could not be made (error %lu)\n", name.c_str(), GetLastError());
    ++failures;
    return;
  }
  DialogCheck check{reinterpret_cast<HFONT>(SendMessageA(dialog, WM_GETFONT, 0, 0)), name};
  CheckFace(name.c_str(), check.font);
  EnumChildWindows(dialog, CheckDialogChild, reinterpret_cast<LPARAM>(&check));
  DestroyWindow(dialog);
}

void CheckLotscope(const char* exe) {
  HMODULE module = LoadLibraryExA(exe, nullptr, LOAD_LIBRARY_AS_DATAFILE);
  if (!module) {
    std::printf("FAIL cannot read %s\n", exe);
    ++failures;
    return;
  }
  CheckDialog(module, IDD_LOTSCOPE_DIALOG, "lotscope main dialog");
  CheckDialog(module, IDD_ABOUTBOX, "lotscope About box");
  FreeLibrary(module);
}

}  // namespace

int main(int argc, char** argv) {
  INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_WIN95_CLASSES | ICC_DATE_CLASSES};
  InitCommonControlsEx(&controls);
  if (argc == 2 && std::strcmp(argv[1], "lotpage") == 0) CheckLotpage();
  else if (argc == 3 && std::strcmp(argv[1], "lotscope") == 0) CheckLotscope(argv[2]);
  else {
    std::fputs("usage: label_fit lotpage | label_fit lotscope LOTSCOPE.EXE\n", stderr);
    return 2;
  }
  std::printf("%d text(s) do not fit\n", failures);
  return failures == 0 ? 0 : 1;
}
