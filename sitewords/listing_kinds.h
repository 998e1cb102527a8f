// The site's listing kinds: the path word, page address and title of each, and a word read back.
#pragma once

#include <cstdint>
#include <string>

// In the order of the kind index that the search settings hold (and lotquery's --listing 0..4).
enum class ListingKind { END_TODAY, NEW_TODAY, ALL, GOING, COMPLETED };
const int LISTING_KIND_COUNT = 5;

// The path word of the kind with this index ("endtoday", "newtoday", "list", "going",
// "completed"); nullptr for an index that names no kind.
const char* ListingKindWord(int kind);
inline const char* ListingKindWord(ListingKind kind) { return ListingKindWord(static_cast<int>(kind)); }
// The kind's title on the site's pages ("Ending Today", ...).
const char* ListingKindTitle(ListingKind kind);
// The kind whose path word is word; false for any other word.
bool ParseListingKind(const std::string& word, ListingKind& kind);

// Where the address of every listing page starts.
extern const char LISTING_PATH_PREFIX[];  // "/aw/listings/"
// A listing page's address: "/aw/listings/WORD/categoryN/pageP.html".
std::string ListingPath(ListingKind kind, int64_t category, int64_t page);
