// lotquery's search: keywords or a category listing, run to the end on the engine.
#pragma once

int RunSearchCommandLine(int argc, char** argv);
extern const char SEARCH_USAGE[];
