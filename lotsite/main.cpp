// lotsite: our own auction site on a SQLite catalog: import, generate, categories, serve.
#include <cstdio>
#include <cstring>

#include "commands.h"

int main(int argc, char** argv) {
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
