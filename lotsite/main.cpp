// lotsite: our own auction site on a SQLite catalog: import, generate, categories, serve.
#include <cstdio>
#include <cstring>

#include "cli/commands.h"
#include "cli/launch.h"

namespace {

// Double-clicked lotsite.exe: the site with its defaults. Should it fail to start, the system would
// close the window with the reason in it at once, so the window waits for the user.
int ServeFromDoubleClick() {
  int status = RunServe({});
  if (status != 0) WaitForEnter();
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  if (StartedByDoubleClick(static_cast<size_t>(argc - 1), ConsoleProcesses())) return ServeFromDoubleClick();
  if (argc < 2) return UsageError("", "no command given");
  std::string command = argv[1];
  Arguments args(argv + 2, argv + argc);
  if (command == "--help" || command == "-h" || command == "help") {
    PrintUsage("");
    return 0;
  }
  if (command == "--version") {
    std::printf("lotsite %s\n", GAVELRY_VERSION);
    return 0;
  }
  if (command == "import") return RunImport(args);
  if (command == "generate") return RunGenerate(args);
  if (command == "categories") return RunCategories(args);
  if (command == "serve") return RunServe(args);
  return UsageError("", "unknown command " + command);
}
