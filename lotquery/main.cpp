// lotquery: the command-line front end on the search engine.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#include <shellapi.h>
#endif

#include "saved/saved_commands.h"
#include "scrape_command.h"
#include "search_command.h"

#ifdef _WIN32
namespace {

// The words of the command line as typed, in UTF-8: taken from the wide command line, so that
// keywords reach the search whatever the console's and the system's code pages are.
std::vector<std::string> Utf8Arguments() {
  std::vector<std::string> words;
  int count = 0;
  LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (!wide) return words;
  for (int i = 0; i < count; ++i) {
    int size = WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, nullptr, 0, nullptr, nullptr);
    std::string word(size > 0 ? static_cast<size_t>(size) : 1, '\0');
    if (size > 0) WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, &word[0], size, nullptr, nullptr);
    word.resize(std::strlen(word.c_str()));
    words.push_back(word);
  }
  LocalFree(wide);
  return words;
}

}  // namespace
#endif

int main(int argc, char** argv) {
#ifdef _WIN32
  // Byte-exact output on every platform: the formats write their own line ends (CRLF here).
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
#endif
  // The scrape command takes a file name, which stays in the form the C library opens.
  if (argc >= 2 && std::strcmp(argv[1], "scrape") == 0) return RunScrapeCommandLine(argc - 2, argv + 2);
#ifdef _WIN32
  // The saved searches take the words in UTF-8 too: their keywords, their names, and the store's
  // path, which SQLite opens by its UTF-8 name.
  std::vector<std::string> words = Utf8Arguments();
  std::vector<char*> utf8;
  for (std::string& w : words) utf8.push_back(&w[0]);
  if (static_cast<int>(words.size()) == argc) argv = utf8.data();
#endif
  if (argc >= 2 && IsSavedCommand(argv[1])) return RunSavedCommandLine(argc - 1, argv + 1);
  return RunSearchCommandLine(argc - 1, argv + 1);
}
