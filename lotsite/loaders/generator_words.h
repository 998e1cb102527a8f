// Word lists the generator builds titles, sellers and places from.
#pragma once

#include <vector>

struct GeneratedCategory {
  std::vector<const char*> path;   // from the broadest
  std::vector<const char*> nouns;  // what is sold there
  std::vector<const char*> makers; // brands, makers, materials
  int centsLow, centsHigh;         // usual opening bids
};

const std::vector<GeneratedCategory>& GeneratedCategories();
extern const std::vector<const char*> TITLE_OPENERS;
extern const std::vector<const char*> TITLE_CLOSERS;
extern const std::vector<const char*> SELLER_WORDS;
extern const std::vector<const char*> PLACES;
extern const std::vector<const char*> DESCRIPTION_SENTENCES;
