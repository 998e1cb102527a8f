// Usage texts, error reporting and the option parser shared by the lotsite commands.
#include <cstdio>

#include "cli/commands.h"

namespace {

// Holds the usage texts of the lotsite commands and the argument and error handling they share.
// ParseArguments sorts a command line into options with values, plain words and the help flag;
// Value and Has then look options up by name, without the dashes. UsageError and Failure write to
// stderr and return the exit status, so a command can return their result directly.
#define TEXT_OF(value) #value
// The extra step is needed because # does not expand its operand: this macro expands
// SERVE_MAX_THREADS first, and TEXT_OF then quotes the result. It works only while that name is
// itself a macro.
#define NUMBER_TEXT(value) TEXT_OF(value)

const char USAGE_IMPORT[] =
    "  lotsite import --db FILE [--clock \"YYYY-MM-DD HH:MM:SS\"] XML...\n"
    "      Reads auction files (items.dtd format, plain or .gz) into the catalog FILE (created when\n"
    "      missing). An item imported again replaces the earlier one. --clock records the moment the\n"
    "      catalog is made for: served without --clock, its site stands still there.\n";
const char USAGE_GENERATE[] =
    "  lotsite generate --db FILE --items N --seed S [--clock \"YYYY-MM-DD HH:MM:SS\"]\n"
    "      Replaces the catalog's content with N synthetic auctions, the same for the same seed and\n"
    "      clock; the clock (default: now) is the moment the auctions are spread around. Served\n"
    "      without --clock, such a catalog follows the real clock as if made when serving starts.\n";
const char USAGE_CATEGORIES[] =
    "  lotsite categories --db FILE\n"
    "      Writes the category file for the GUI programs: one \"name number\" a line.\n";
// The defaults named here are plain text, so a change to one in the code needs the same change
// here.
const char USAGE_SERVE[] =
    "  lotsite serve [--db FILE] [--listen ADDR:PORT] [--clock \"YYYY-MM-DD HH:MM:SS\"] [--log FILE]\n"
    "                [--access-log FILE] [--threads N (1.." NUMBER_TEXT(SERVE_MAX_THREADS) ")] [--request-timeout SECONDS]\n"
    "      Serves the catalog (default catalog.db in the working folder) on 127.0.0.1:80 by default\n"
    "      (port 0 picks a free one) and prints \"listening on ADDR:PORT\" once ready, then a line\n"
    "      for people. --clock freezes the site's now (default: the catalog's own clock if it has\n"
    "      one, else the real clock); --log appends each request line as received; --access-log\n"
    "      appends a line for each reply in the common log format (client, time, request, status,\n"
    "      size). A request must arrive within the timeout (default 10 s, fractions allowed), and a\n"
    "      client must take its replies at a useful rate: 64 KB of them (or all that wait) within\n"
    "      each timeout. Stops on SIGTERM or SIGINT (on Windows: Ctrl-C, or closing its window).\n";

}  // namespace

// An empty command prints every text and the exit statuses. A name that matches none prints just
// the "usage:" line.
void PrintUsage(const std::string& command) {
  std::printf("usage:\n");
  if (command.empty() || command == "import") std::printf("%s", USAGE_IMPORT);
  if (command.empty() || command == "generate") std::printf("%s", USAGE_GENERATE);
  if (command.empty() || command == "categories") std::printf("%s", USAGE_CATEGORIES);
  if (command.empty() || command == "serve") std::printf("%s", USAGE_SERVE);
  if (command.empty()) std::printf("Exit status: 0 done, 1 failed, 2 bad usage.\n");
}

// For "import" the message starts "lotsite import:" and points to "lotsite import --help"; with an
// empty command both leave the name and its space out.
int UsageError(const std::string& command, const std::string& message) {
  std::fprintf(stderr, "lotsite%s%s: %s\n(lotsite %s--help for usage)\n", command.empty() ? "" : " ",
               command.c_str(), message.c_str(), command.empty() ? "" : (command + " ").c_str());
  return 2;
}

int Failure(const std::string& message) {
  std::fprintf(stderr, "lotsite: %s\n", message.c_str());
  return 1;
}

// The first of several equal options wins. One given with an empty value returns that empty value,
// not the fallback.
std::string ParsedArguments::Value(const std::string& name, const std::string& fallback) const {
  for (const auto& option : options) {
    if (option.first == name) return option.second;
  }
  return fallback;
}

// Tells an option that was given from one that Value filled in with the fallback.
bool ParsedArguments::Has(const std::string& name) const {
  for (const auto& option : options) {
    if (option.first == name) return true;
  }
  return false;
}

// known lists the names without dashes, and each of them takes a value. parsed is added to, not
// cleared, and after an error it keeps what came before the bad argument.
bool ParseArguments(const Arguments& args, const std::vector<std::string>& known, ParsedArguments& parsed,
                    std::string& error) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--help" || arg == "-h") {
      // Parsing goes on, so a later unknown option is still an error. Help need not be in known.
      parsed.help = true;
      continue;
    }
    // Arguments with a single dash count as words, and so does a bare "--", which does not end the
    // options.
    if (arg.compare(0, 2, "--") != 0 || arg == "--") {
      parsed.words.push_back(arg);
      continue;
    }
    std::string name = arg.substr(2), value;
    // The first equals sign divides: "--db=a=b" gives db the value "a=b". "--db=" gives an empty
    // value and leaves the next argument alone.
    size_t equals = name.find('=');
    bool inlineValue = equals != std::string::npos;
    if (inlineValue) {
      value = name.substr(equals + 1);
      name = name.substr(0, equals);
    }
    bool isKnown = false;
    for (const std::string& k : known) isKnown = isKnown || k == name;
    if (!isKnown) {
      error = "unknown option --" + name;
      return false;
    }
    if (!inlineValue) {
      if (i + 1 >= args.size()) {
        error = "--" + name + " needs a value";
        return false;
      }
      // Takes the next argument whatever it looks like, so "--db --help" sets db to "--help".
      // Advancing i keeps it from being read again.
      value = args[++i];
    }
    parsed.options.emplace_back(name, value);
  }
  return true;
}
