// The two programs' texts and defaults, and the defaults they put into the settings.
#include "search/flavour.h"

#include <cstring>

#include "search/settings.h"

namespace {

const FlavourTraits LOTSCOPE = {
    "COULD NOT CONNECT TO THE SERVER. SERVER MAYBE BUSY OR DOWN",
    "Search stopped.",
    false,
    false,
    true,
    100,
};

const FlavourTraits LOTPAGE = {
    "COULD NOT CONNECT TO THE SERVER. SERVER MAYBE BUSY OR DOWN \r\n Try again later",
    "Search stopped by user",
    true,
    true,
    false,
    200,
};

const FlavourTraits* current = &LOTPAGE;

}  // namespace

void UseFlavour(Flavour flavour) { current = flavour == FLAVOUR_LOTSCOPE ? &LOTSCOPE : &LOTPAGE; }

const FlavourTraits& CurrentFlavour() { return *current; }

void SetDefaultSettings() {
  SearchSettings& s = searchSettings;
  std::memset(&s, 0, sizeof s);
  s.minPrice = 0.0;
  s.maxPrice = 1e13;
  s.titleOnly = 'y';
  s.maxHits = current->defaultMaxHits;
}
