// The path words of the listing kinds, in a file of their own so that readers of the table
// (the wire cases' parser) need nothing else of the engine.
#include "listing_kinds.h"

const char* const LISTING_PATH_WORDS[LISTING_KIND_COUNT] = {"endtoday", "newtoday", "list", "going", "completed"};
