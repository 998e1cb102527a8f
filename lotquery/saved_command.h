// lotquery's saved-search commands: save, saved, forget, run, history.
#pragma once

// True for the first word of a saved-search command.
bool IsSavedCommand(const char* word);
// argv[0] is the command's own word.
int RunSavedCommandLine(int argc, char** argv);
