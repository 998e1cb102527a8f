// console_start: starts a console program as Explorer's double-click does, in a console window of
// its own, and writes what the program wrote to OUT, up to where it says it waits for Enter (then
// Enter is pressed), says it serves (then it is stopped with Ctrl-C), or ends; and "exit N". For
// the download's tests: console_start OUT COMMAND-LINE
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Everything the pipe holds now, without waiting for more.
void TakeWaiting(HANDLE pipe, std::string& text) {
  DWORD waiting = 0;
  while (PeekNamedPipe(pipe, nullptr, 0, nullptr, &waiting, nullptr) && waiting > 0) {
    char chunk[512];
    DWORD read = 0;
    if (!ReadFile(pipe, chunk, waiting < sizeof chunk ? waiting : sizeof chunk, &read, nullptr) || read == 0) return;
    text.append(chunk, read);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: console_start OUT COMMAND-LINE\n");
    return 2;
  }
  // The program writes into a pipe and reads from one, and its console window is its own: this
  // tool attaches to that console only to send Ctrl-C, once the program has said it serves, since
  // a process attached earlier would count among the console's processes the program looks at.
  SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
  HANDLE outRead, outWrite, inRead, inWrite;
  if (!CreatePipe(&outRead, &outWrite, &inherit, 0) || !CreatePipe(&inRead, &inWrite, &inherit, 0)) return 1;
  SetHandleInformation(outRead, HANDLE_FLAG_INHERIT, 0);
  SetHandleInformation(inWrite, HANDLE_FLAG_INHERIT, 0);
  std::string commandLine = argv[2];
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = inRead;
  startup.hStdOutput = outWrite;
  startup.hStdError = outWrite;
  PROCESS_INFORMATION child = {};
  if (!CreateProcessA(nullptr, &commandLine[0], nullptr, nullptr, TRUE, CREATE_NEW_CONSOLE, nullptr, nullptr,
                      &startup, &child)) {
    std::fprintf(stderr, "console_start: cannot start %s (error %lu)\n", argv[2], GetLastError());
    return 1;
  }
  CloseHandle(outWrite);
  CloseHandle(inRead);
  // Ctrl-C goes to every process on the console, this one too once attached.
  SetConsoleCtrlHandler(nullptr, TRUE);
  std::string screen;
  for (int tick = 0; tick < 600 && WaitForSingleObject(child.hProcess, 100) == WAIT_TIMEOUT; ++tick) {
    TakeWaiting(outRead, screen);
    if (screen.find("Press Enter to close this window.") != std::string::npos) {
      DWORD written = 0;
      WriteFile(inWrite, "\r\n", 2, &written, nullptr);
      break;
    }
    if (screen.find("Ctrl-C stops it") != std::string::npos) {
      FreeConsole();
      if (AttachConsole(child.dwProcessId)) GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0);
      break;
    }
  }
  if (WaitForSingleObject(child.hProcess, 15000) == WAIT_TIMEOUT) {
    TerminateProcess(child.hProcess, 255);
    WaitForSingleObject(child.hProcess, 5000);
  }
  TakeWaiting(outRead, screen);
  DWORD status = 0;
  GetExitCodeProcess(child.hProcess, &status);
  FILE* out = std::fopen(argv[1], "w");
  if (!out) return 1;
  std::fprintf(out, "%sexit %lu\n", screen.c_str(), status);
  std::fclose(out);
  return 0;
}
