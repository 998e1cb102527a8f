// Category names to numbers for the command line, read by the shared category file reader.
#include "options/category_names.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "category_file.h"
#include "category_file_names.h"
#include "windows1252.h"

namespace {

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameIgnoringCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (Lower(a[i]) != Lower(b[i])) return false;
  return true;
}

size_t EditDistance(const std::string& a, const std::string& b) {
  std::vector<size_t> row(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    size_t diagonal = row[0];
    row[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      size_t above = row[j];
      size_t change = diagonal + (Lower(a[i - 1]) == Lower(b[j - 1]) ? 0 : 1);
      row[j] = std::min({change, row[j - 1] + 1, above + 1});
      diagonal = above;
    }
  }
  return row[b.size()];
}

}  // namespace

std::vector<std::string> ClosestNames(const std::vector<std::string>& names, const std::string& name, size_t count) {
  std::vector<std::pair<size_t, size_t>> ranked;  // distance, file position
  for (size_t i = 0; i < names.size(); ++i) ranked.emplace_back(EditDistance(names[i], name), i);
  std::stable_sort(ranked.begin(), ranked.end());
  std::vector<std::string> closest;
  for (const auto& r : ranked) {
    if (closest.size() == count) break;
    if (std::find(closest.begin(), closest.end(), names[r.second]) == closest.end()) closest.push_back(names[r.second]);
  }
  return closest;
}

bool FindCategoryNumber(const std::string& fileName, const std::string& name, int32_t& number, std::string& problem) {
  // Opened here first only to say why it cannot be read; the reader reads it.
  std::FILE* probe = std::fopen(fileName.c_str(), "rb");
  if (!probe) {
    problem = "--category " + Utf8FromWindows1252(name.c_str()) + " needs the category file, and \"" + fileName +
              "\" cannot be read: " + std::strerror(errno) + " (--category-file FILE names another)";
    return false;
  }
  std::fclose(probe);
  std::vector<std::string> names;
  if (!LoadCategoryFile(fileName.c_str(), CATEGORY_LOTPAGE, [&](int, const char* n) { names.emplace_back(n); })) {
    problem = "the category file \"" + fileName + "\" cannot be read";
    return false;
  }
  // A name in the file is one word, so the site's blanks are written there as underscores; a
  // name typed with blanks means the same entry.
  std::string typed = CategoryFileWord(name);
  int matched = -1, caseMatches = 0;
  for (size_t i = 0; i < names.size() && matched < 0; ++i) {
    if (names[i] == typed) matched = static_cast<int>(i);
  }
  for (size_t i = 0; i < names.size() && matched < 0; ++i) {
    if (SameIgnoringCase(names[i], typed) && ++caseMatches == 1) number = categoryTable.numbers[i];
  }
  if (matched >= 0) {
    number = categoryTable.numbers[matched];
    return true;
  }
  if (caseMatches == 1) return true;
  problem = "no category \"" + Utf8FromWindows1252(name.c_str()) + "\" in \"" + fileName + "\"";
  std::vector<std::string> closest = ClosestNames(names, typed, 3);  // as the file writes them
  for (size_t k = 0; k < closest.size(); ++k) {
    problem += (k ? ", " : "; the closest: ") + Utf8FromWindows1252(closest[k].c_str());
  }
  if (names.empty()) problem += "; the file lists no categories";
  return false;
}
