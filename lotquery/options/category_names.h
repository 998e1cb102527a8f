// --category NAME: a name looked up in the category file the window programs read.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The number of the entry called name (Windows-1252) in the file; a blank in name matches the
// underscore the file writes for it. Names match as written, or without regard to case when
// only one entry matches so. False, with a one-line problem that
// lists the closest names, when there is no such entry or the file cannot be read.
bool FindCategoryNumber(const std::string& fileName, const std::string& name, int32_t& number, std::string& problem);
// The names nearest to name by edit distance (case aside), at most count of them, nearest first.
std::vector<std::string> ClosestNames(const std::vector<std::string>& names, const std::string& name, size_t count);
