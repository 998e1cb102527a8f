// The process-wide search settings.
#include "search/settings.h"

SearchSettings searchSettings;
