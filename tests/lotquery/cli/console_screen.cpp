// console_screen: runs a console program in a console of its own, COLUMNS wide, as a user's command
// prompt would, and writes what the console's screen then shows to OUT: each line as the screen
// holds it (trailing blanks cut, blank lines at the end left out, every byte as it is, ESC
// included), then "exit N". For lotquery.exe's tests under Wine: console_screen OUT COLUMNS COMMAND-LINE
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

HANDLE OpenConsole(const char* name) {
  SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
  return CreateFileA(name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, OPEN_EXISTING,
                     0, nullptr);
}

// The screen buffer's lines up to the cursor's.
std::string ScreenText(HANDLE out) {
  CONSOLE_SCREEN_BUFFER_INFO info;
  std::string text;
  if (!GetConsoleScreenBufferInfo(out, &info)) return text;
  std::string row(info.dwSize.X, ' ');
  for (SHORT y = 0; y <= info.dwCursorPosition.Y; ++y) {
    DWORD read = 0;
    COORD at = {0, y};
    if (!ReadConsoleOutputCharacterA(out, &row[0], info.dwSize.X, at, &read)) break;
    std::string line = row.substr(0, read);
    line.erase(line.find_last_not_of(' ') + 1);
    text += line + "\n";
  }
  while (text.size() >= 2 && text.compare(text.size() - 2, 2, "\n\n") == 0) text.pop_back();
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  int columns = argc == 4 ? std::atoi(argv[2]) : 0;
  if (columns < 20) {
    std::fprintf(stderr, "usage: console_screen OUT COLUMNS COMMAND-LINE\n");
    return 2;
  }
  // A console of our own, whatever this tool was started from, COLUMNS wide and tall enough that
  // nothing scrolls off.
  FreeConsole();
  if (!AllocConsole()) {
    std::fprintf(stderr, "console_screen: no console (error %lu)\n", GetLastError());
    return 1;
  }
  HANDLE out = OpenConsole("CONOUT$"), in = OpenConsole("CONIN$");
  SMALL_RECT window = {0, 0, static_cast<SHORT>(columns - 1), 24};
  SetConsoleWindowInfo(out, TRUE, &window);
  COORD size = {static_cast<SHORT>(columns), 500};
  if (!SetConsoleScreenBufferSize(out, size)) {
    std::fprintf(stderr, "console_screen: cannot make the console %d columns wide (error %lu)\n", columns,
                 GetLastError());
    return 1;
  }
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (!GetConsoleScreenBufferInfo(out, &info) || info.dwSize.X != columns) {
    std::fprintf(stderr, "console_screen: the console is not %d columns wide\n", columns);
    return 1;
  }
  // The program writes to the console itself, as from a command prompt.
  std::string commandLine = argv[3];
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = in;
  startup.hStdOutput = out;
  startup.hStdError = out;
  PROCESS_INFORMATION child = {};
  if (!CreateProcessA(nullptr, &commandLine[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &child)) {
    std::fprintf(stderr, "console_screen: cannot start %s (error %lu)\n", argv[3], GetLastError());
    return 1;
  }
  if (WaitForSingleObject(child.hProcess, 120000) == WAIT_TIMEOUT) {
    TerminateProcess(child.hProcess, 255);
    WaitForSingleObject(child.hProcess, 5000);
  }
  DWORD status = 0;
  GetExitCodeProcess(child.hProcess, &status);
  std::string screen = ScreenText(out);
  FILE* file = std::fopen(argv[1], "wb");
  if (!file) return 1;
  std::fprintf(file, "%sexit %lu\n", screen.c_str(), status);
  std::fclose(file);
  return 0;
}
