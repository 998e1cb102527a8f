// The two programs' texts and defaults, and the defaults they put into the settings.
#include "search/program_traits.h"

#include <cstring>

#include "engine_texts.h"
#include "search/settings.h"

namespace {

const ProgramTraits LOTSCOPE = {
    ERROR_CONNECT_LOTSCOPE,
    STATUS_STOPPED_LOTSCOPE,
    false,
    false,
    true,
    LOTSCOPE_DEFAULT_HITS,
};

const ProgramTraits LOTPAGE = {
    ERROR_CONNECT_LOTPAGE,
    STATUS_STOPPED_LOTPAGE,
    true,
    true,
    false,
    LOTPAGE_DEFAULT_HITS,
};

const ProgramTraits* current = &LOTPAGE;

}  // namespace

void UseProgramTraits(ProgramKind program) { current = program == PROGRAM_LOTSCOPE ? &LOTSCOPE : &LOTPAGE; }

const ProgramTraits& CurrentProgram() { return *current; }

void SetDefaultSettings() {
  SearchSettings& s = searchSettings;
  std::memset(&s, 0, sizeof s);
  s.minPrice = 0.0;
  s.maxPrice = 1e13;
  s.titleOnly = 'y';
  s.maxHits = current->defaultMaxHits;
}
