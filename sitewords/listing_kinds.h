// The listing kinds: their number and the path word of each, by index. The words are also the
// ones lotquery's --listing and the wire cases take.
#pragma once

const int LISTING_KIND_COUNT = 5;
extern const char* const LISTING_PATH_WORDS[LISTING_KIND_COUNT];
