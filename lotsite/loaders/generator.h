// The synthetic demo catalog: realistic auctions of our own making, the same for the same seed.
#pragma once

#include <cstdint>
#include <functional>

#include "catalog/catalog.h"

// Makes `count` items around the site time `clock`, calling `take` for each in id order.
void GenerateItems(int64_t count, uint64_t seed, SiteTime clock, const std::function<bool(const CatalogItem&)>& take);
