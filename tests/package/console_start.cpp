// console_start: starts a console program as Explorer's double-click does, in a console window of
// its own, and writes what that window shows to OUT: the text on its screen once the program says
// it waits for Enter (then presses Enter), says it serves (then stops it with Ctrl-C), or ends;
// and "exit N". For the download's tests: console_start OUT COMMAND-LINE
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// The lines of the attached console's screen, trailing blanks cut, empty lines at the end left out.
std::string ScreenText() {
  HANDLE out = CreateFileA("CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_EXISTING, 0, nullptr);
  CONSOLE_SCREEN_BUFFER_INFO info;
  std::string text;
  if (out != INVALID_HANDLE_VALUE && GetConsoleScreenBufferInfo(out, &info)) {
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
  }
  if (out != INVALID_HANDLE_VALUE) CloseHandle(out);
  return text;
}

void PressEnter() {
  HANDLE in = CreateFileA("CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                          OPEN_EXISTING, 0, nullptr);
  INPUT_RECORD keys[2] = {};
  for (int i = 0; i < 2; ++i) {
    keys[i].EventType = KEY_EVENT;
    keys[i].Event.KeyEvent.bKeyDown = i == 0;
    keys[i].Event.KeyEvent.wRepeatCount = 1;
    keys[i].Event.KeyEvent.wVirtualKeyCode = VK_RETURN;
    keys[i].Event.KeyEvent.uChar.AsciiChar = '\r';
  }
  DWORD written = 0;
  WriteConsoleInputA(in, keys, 2, &written);
  CloseHandle(in);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: console_start OUT COMMAND-LINE\n");
    return 2;
  }
  std::string commandLine = argv[2];
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION child = {};
  if (!CreateProcessA(nullptr, &commandLine[0], nullptr, nullptr, FALSE, CREATE_NEW_CONSOLE, nullptr, nullptr,
                      &startup, &child)) {
    std::fprintf(stderr, "console_start: cannot start %s (error %lu)\n", argv[2], GetLastError());
    return 1;
  }
  // Ctrl-C goes to every process on the console, this one too once attached.
  SetConsoleCtrlHandler(nullptr, TRUE);
  std::string screen;
  bool attached = false;
  for (int tick = 0; tick < 600 && WaitForSingleObject(child.hProcess, 100) == WAIT_TIMEOUT; ++tick) {
    FreeConsole();
    attached = AttachConsole(child.dwProcessId) != 0;
    if (!attached) continue;
    screen = ScreenText();
    if (screen.find("Press Enter to close this window.") != std::string::npos) {
      PressEnter();
      break;
    }
    if (screen.find("Ctrl-C stops it") != std::string::npos) {
      GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0);
      break;
    }
  }
  if (WaitForSingleObject(child.hProcess, 15000) == WAIT_TIMEOUT) {
    TerminateProcess(child.hProcess, 255);
    WaitForSingleObject(child.hProcess, 5000);
  }
  DWORD status = 0;
  GetExitCodeProcess(child.hProcess, &status);
  FILE* out = std::fopen(argv[1], "w");
  if (!out) return 1;
  std::fprintf(out, "%sexit %lu\n", screen.c_str(), status);
  std::fclose(out);
  return 0;
}
