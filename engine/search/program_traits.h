// The two programs' few differences as data: texts and defaults, chosen once at start.
#pragma once

#include <cstdint>

enum Flavour {
  FLAVOUR_LOTSCOPE,
  FLAVOUR_LOTPAGE,
};

// How many items a search collects until the user enters another count.
const int32_t LOTSCOPE_DEFAULT_HITS = 100;
const int32_t LOTPAGE_DEFAULT_HITS = 200;

struct FlavourTraits {
  const char* connectMessage;   // shown when a connect fails
  const char* stopText;         // status after Stop
  bool showsSocketClosed;       // "Socket closed" on every close notification
  bool releasesResults;         // titles released at the next Search
  bool showsSearching;          // "Searching ...." when a search begins
  int32_t defaultMaxHits;
};

void UseFlavour(Flavour flavour);
const FlavourTraits& CurrentFlavour();
// The defaults of the chosen flavour into searchSettings.
void SetDefaultSettings();
