// The category file's names: the one rule the site writes by and lotquery matches typed names by.
#include "category_file_names.h"

namespace {

// The reader of the file splits it at blanks, so no byte it could take for one stays in a name.
char FileByte(unsigned char c) { return (c <= ' ' || c == 0x7F) ? '_' : static_cast<char>(c); }

}  // namespace

std::string CategoryFileName(const std::vector<std::string>& path) {
  std::string name;
  for (size_t i = 0; i < path.size(); ++i) {
    if (i > 0) name += ':';
    name += CategoryFileWord(path[i]);
  }
  return name;
}

std::string CategoryFileWord(const std::string& typed) {
  std::string word;
  for (unsigned char c : typed) word += FileByte(c);
  return word;
}
