// Pages the scripted server generates: result and listing pages of item links, item pages, filler.
#pragma once

#include <string>
#include <utility>
#include <vector>

typedef std::vector<std::pair<std::string, std::string>> PageFields;

// count lines, each with one "Item&item=N" link, N = first, first + 1, ...
std::string MakeLinkLines(int count, int first);
// An item page laid out as the site writes it. Fields (all optional): title, price, bids, left,
// ends, feedback; the title defaults to "Lot N" for the item number N that was asked for.
std::string MakeItemPage(const PageFields& fields, int itemNumber);
// size bytes of lines of 'x': no link, no marker.
std::string MakeFiller(size_t size);
