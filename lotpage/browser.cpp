// OpenInBrowser: documents and addresses go to the user's own browser through the shell.
#include "program.h"

#include <shellapi.h>

#include "engine.h"

int OpenInBrowser(HWND owner, const char* target) {
  HINSTANCE result = ShellExecuteA(owner, nullptr, target, nullptr, nullptr, SW_SHOW);
  if (reinterpret_cast<INT_PTR>(result) > 32) return 1;
  ShowError("Could not open the browser. Please make sure a browser is specifed with an *.htm extension");
  return 0;
}
