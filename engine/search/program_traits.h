// The two programs' few differences as data: texts and defaults, chosen once at start.
#pragma once

#include <cstdint>

enum ProgramKind {
  PROGRAM_LOTSCOPE,
  PROGRAM_LOTPAGE,
};

// How many items a search collects until the user enters another count.
const int32_t LOTSCOPE_DEFAULT_HITS = 100;
const int32_t LOTPAGE_DEFAULT_HITS = 200;

struct ProgramTraits {
  const char* connectMessage;   // shown when a connect fails
  const char* stopText;         // status after Stop
  bool showsSocketClosed;       // "Socket closed" on every close notification
  bool releasesResults;         // titles released at the next Search
  bool showsSearching;          // "Searching ...." when a search begins
  int32_t defaultMaxHits;
};

void UseProgramTraits(ProgramKind program);
const ProgramTraits& CurrentProgram();
// The defaults of the chosen program into searchSettings.
void SetDefaultSettings();
