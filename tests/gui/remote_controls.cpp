// Cross-process reads of status bars and list views through VirtualAllocEx/ReadProcessMemory.
#include "remote_controls.h"

#include <commctrl.h>

#include <cstring>

RemoteBlock::RemoteBlock(HWND window, size_t size) : size_(size) {
  DWORD pid = 0;
  GetWindowThreadProcessId(window, &pid);
  process_ = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE | PROCESS_QUERY_INFORMATION, FALSE, pid);
  if (process_) address_ = VirtualAllocEx(process_, nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
}

RemoteBlock::~RemoteBlock() {
  if (address_) VirtualFreeEx(process_, address_, 0, MEM_RELEASE);
  if (process_) CloseHandle(process_);
}

bool RemoteBlock::Write(size_t offset, const void* data, size_t size) {
  SIZE_T done = 0;
  return address_ && offset + size <= size_ && WriteProcessMemory(process_, At(offset), data, size, &done) && done == size;
}

bool RemoteBlock::Read(size_t offset, void* data, size_t size) {
  SIZE_T done = 0;
  return address_ && offset + size <= size_ && ReadProcessMemory(process_, At(offset), data, size, &done) && done == size;
}

namespace {

const size_t TEXT_ROOM = 4096;
const DWORD TIMEOUT_MS = 5000;

// A message answered within the timeout; false when the window does not answer.
bool Ask(HWND window, UINT message, WPARAM wParam, LPARAM lParam, DWORD_PTR& result) {
  return SendMessageTimeoutA(window, message, wParam, lParam, SMTO_NORMAL, TIMEOUT_MS, &result) != 0;
}

std::string ReadText(RemoteBlock& block, size_t offset) {
  std::vector<char> text(TEXT_ROOM, '\0');
  if (!block.Read(offset, text.data(), TEXT_ROOM)) return std::string();
  text[TEXT_ROOM - 1] = '\0';
  return std::string(text.data());
}

}  // namespace

bool StatusBarText(HWND statusBar, int part, std::string& text) {
  RemoteBlock block(statusBar, TEXT_ROOM);
  if (!block.Ok()) return false;
  DWORD_PTR length = 0;
  if (!Ask(statusBar, SB_GETTEXTLENGTHA, part, 0, length) || LOWORD(length) >= TEXT_ROOM) return false;
  char zero = 0;
  block.Write(0, &zero, 1);
  DWORD_PTR ignored;
  if (!Ask(statusBar, SB_GETTEXTA, part, reinterpret_cast<LPARAM>(block.At(0)), ignored)) return false;
  text = ReadText(block, 0);
  return true;
}

bool ListViewColumnCount(HWND list, int& count) {
  DWORD_PTR header = 0;
  if (!Ask(list, LVM_GETHEADER, 0, 0, header) || !header) return false;
  DWORD_PTR n = 0;
  if (!Ask(reinterpret_cast<HWND>(header), HDM_GETITEMCOUNT, 0, 0, n)) return false;
  count = static_cast<int>(n);
  return true;
}

bool ListViewCell(HWND list, int row, int column, std::string& text) {
  RemoteBlock block(list, sizeof(LVITEMA) + TEXT_ROOM);
  if (!block.Ok()) return false;
  LVITEMA item = {};
  item.mask = LVIF_TEXT;
  item.iItem = row;
  item.iSubItem = column;
  item.pszText = block.At(sizeof item);
  item.cchTextMax = TEXT_ROOM;
  char zero = 0;
  if (!block.Write(0, &item, sizeof item) || !block.Write(sizeof item, &zero, 1)) return false;
  DWORD_PTR length;
  if (!Ask(list, LVM_GETITEMTEXTA, row, reinterpret_cast<LPARAM>(block.At(0)), length)) return false;
  text = ReadText(block, sizeof item);
  return true;
}

bool ListViewColumn(HWND list, int column, std::string& heading, int& width) {
  RemoteBlock block(list, sizeof(LVCOLUMNA) + TEXT_ROOM);
  if (!block.Ok()) return false;
  LVCOLUMNA col = {};
  col.mask = LVCF_TEXT | LVCF_WIDTH;
  col.pszText = block.At(sizeof col);
  col.cchTextMax = TEXT_ROOM;
  if (!block.Write(0, &col, sizeof col)) return false;
  DWORD_PTR ok;
  if (!Ask(list, LVM_GETCOLUMNA, column, reinterpret_cast<LPARAM>(block.At(0)), ok) || !ok) return false;
  if (!block.Read(0, &col, sizeof col)) return false;
  heading = ReadText(block, sizeof col);
  width = col.cx;
  return true;
}

bool ListViewRowRect(HWND list, int row, RECT& rect) {
  RemoteBlock block(list, sizeof(RECT));
  RECT request = {};
  request.left = LVIR_LABEL;
  if (!block.Ok() || !block.Write(0, &request, sizeof request)) return false;
  DWORD_PTR ok;
  if (!Ask(list, LVM_GETITEMRECT, row, reinterpret_cast<LPARAM>(block.At(0)), ok) || !ok) return false;
  return block.Read(0, &rect, sizeof rect);
}

bool ListViewFocusRow(HWND list, int row) {
  RemoteBlock block(list, sizeof(LVITEMA));
  LVITEMA item = {};
  item.stateMask = LVIS_FOCUSED | LVIS_SELECTED;
  item.state = LVIS_FOCUSED | LVIS_SELECTED;
  if (!block.Ok() || !block.Write(0, &item, sizeof item)) return false;
  DWORD_PTR ok;
  return Ask(list, LVM_SETITEMSTATE, row, reinterpret_cast<LPARAM>(block.At(0)), ok) && ok;
}
