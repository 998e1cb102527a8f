// The width of the console or terminal a stream writes to (console.h).
#include "output/console.h"

#ifdef _WIN32
#include <io.h>
#include <windows.h>

int ConsoleColumns(FILE* stream) {
  // A console's screen buffer answers; a file, a pipe or NUL (which _isatty counts as a terminal)
  // does not.
  HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (handle == INVALID_HANDLE_VALUE || !GetConsoleScreenBufferInfo(handle, &info)) return 0;
  return info.dwSize.X;
}
#else
#include <sys/ioctl.h>
#include <unistd.h>

int ConsoleColumns(FILE* stream) {
  int fd = fileno(stream);
  if (!isatty(fd)) return 0;
  winsize size{};
  // A terminal that does not say how wide it is: the width terminals start with.
  if (ioctl(fd, TIOCGWINSZ, &size) != 0 || size.ws_col == 0) return 80;
  return size.ws_col;
}
#endif
