// lotscope's entry point: the command line is ignored; the application object does the rest.
#include "afx_app.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int show) {
  return AfxWinMain(instance, commandLine, show);
}
