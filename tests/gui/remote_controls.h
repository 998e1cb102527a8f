// Reading and driving another process's common controls: the messages whose arguments are
// pointers (status bar, list view) go through a block of memory inside that process.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

// A block allocated inside the process that owns a window, released on destruction.
class RemoteBlock {
 public:
  RemoteBlock(HWND window, size_t size);
  ~RemoteBlock();
  RemoteBlock(const RemoteBlock&) = delete;
  RemoteBlock& operator=(const RemoteBlock&) = delete;

  bool Ok() const { return address_ != nullptr; }
  char* At(size_t offset) const { return static_cast<char*>(address_) + offset; }
  bool Write(size_t offset, const void* data, size_t size);
  bool Read(size_t offset, void* data, size_t size);

 private:
  HANDLE process_ = nullptr;
  void* address_ = nullptr;
  size_t size_ = 0;
};

// Text of a status bar part (SB_GETTEXT).
bool StatusBarText(HWND statusBar, int part, std::string& text);
// Rows of a report-style list view: each row's cells, columns 0 .. columns-1.
bool ListViewColumnCount(HWND list, int& count);
bool ListViewCell(HWND list, int row, int column, std::string& text);
// Heading and width of a column.
bool ListViewColumn(HWND list, int column, std::string& heading, int& width);
// The bounds of a row, in the list's client coordinates.
bool ListViewRowRect(HWND list, int row, RECT& rect);
// Selects and focuses one row (LVM_SETITEMSTATE).
bool ListViewFocusRow(HWND list, int row);
