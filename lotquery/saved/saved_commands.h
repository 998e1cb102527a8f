// lotquery's saved-search commands: save, saved, forget, run, history.
#pragma once

#include <cstring>

// True for the first word of a saved-search command.
inline bool IsSavedCommand(const char* word) {
  static const char* const NAMES[] = {"save", "saved", "forget", "run", "history"};
  for (const char* name : NAMES) {
    if (std::strcmp(word, name) == 0) return true;
  }
  return false;
}
// argv[0] is the command's own word.
int RunSavedCommandLine(int argc, char** argv);
