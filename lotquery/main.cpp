// lotquery: the command-line front end on the search engine.
#include <cstdio>
#include <cstring>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

#include "saved_command.h"
#include "scrape_command.h"
#include "search_command.h"

int main(int argc, char** argv) {
#ifdef _WIN32
  // Byte-exact output on every platform: no CR added before each line feed.
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
#endif
  if (argc >= 2 && std::strcmp(argv[1], "scrape") == 0) return RunScrapeCommandLine(argc - 2, argv + 2);
  if (argc >= 2 && IsSavedCommand(argv[1])) return RunSavedCommandLine(argc - 1, argv + 1);
  return RunSearchCommandLine(argc - 1, argv + 1);
}
