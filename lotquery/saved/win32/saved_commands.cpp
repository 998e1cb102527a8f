// The Windows build of lotquery carries no saved-search store: its commands say so plainly.
#include <cstdio>
#include <cstring>

#include "saved/saved_commands.h"

int RunSavedCommandLine(int, char** argv) {
  std::fprintf(stderr,
               "lotquery %s: saved searches are not part of the Windows build of lotquery (it has no SQLite);\n"
               "use the Linux build for save, saved, forget, run and history.\n",
               argv[0]);
  return 2;
}
