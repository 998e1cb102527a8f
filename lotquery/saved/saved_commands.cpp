// lotquery save, saved, forget, run and history: searches kept in a store and run again later.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "saved/change_marks.h"
#include "saved/marked_output.h"
#include "health/page_health.h"
#include "saved/saved_commands.h"
#include "saved/saved_store.h"
#include "search_command.h"
#include "options/search_options.h"
#include "output/search_reporter.h"
#include "output/text_out.h"

const char SAVED_USAGE[] =
    "usage: lotquery save NAME [search options] KEYWORD...   keep a search under a name\n"
    "       lotquery save NAME --listing KIND [search options]\n"
    "       lotquery saved                                   list the saved searches\n"
    "       lotquery forget NAME                             remove one, with its runs\n"
    "       lotquery run NAME [--format F] [--new-only] [--health] [--trace]\n"
    "                 run it; each item is marked against the last run that succeeded:\n"
    "                 new, gone (the values last seen), price, bids (price and bids both\n"
    "                 changed: price) or same. F: table (default), tsv, csv or json.\n"
    "                 --new-only prints the new items only, and nothing when there are none.\n"
    "                 --health adds the parse-health report on standard error.\n"
    "       lotquery history NAME [--format csv|json|tsv]    the runs, or every run's items\n"
    "\n"
#ifdef _WIN32
    "  --store FILE   the store to use (default %APPDATA%\\Gavelry\\saved-searches.db)\n"
#else
    "  --store FILE   the store to use (default $XDG_DATA_HOME/gavelry/saved-searches.db,\n"
    "                 or ~/.local/share/gavelry/saved-searches.db)\n"
#endif
    "\n"
    "A run that fails (site down, an error) or is interrupted is recorded, and the run before\n"
    "stays the baseline.\n"
    "Exit status as for a search: 0 done, 1 the search or the store failed, 2 bad usage (an\n"
    "unknown NAME included), 130 interrupted (129 SIGHUP, 143 SIGTERM): the items found until\n"
    "then are printed, and the run is recorded as interrupted, never as the next run's baseline.\n";

namespace {

// One line that says what is wrong, and where the rest is told (as a search's usage errors do).
int Usage(const std::string& command, const std::string& problem) {
  std::fprintf(stderr, "lotquery %s: %s (usage: lotquery %s --help)\n", command.c_str(), OneLine(problem).c_str(),
               command.c_str());
  return 2;
}

int Failure(const std::string& command, const std::string& problem) {
  std::fprintf(stderr, "lotquery %s: %s\n", command.c_str(), problem.c_str());
  return 1;
}

// The command's words with --store FILE taken out (options after "--" are keywords).
struct SavedArguments {
  std::string command;
  std::vector<std::string> words;
  std::string store;
  bool help = false;
};

bool SplitArguments(int argc, char** argv, SavedArguments& out, std::string& problem) {
  out.command = argv[0];
  bool keywordsOnly = false;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (!keywordsOnly && arg == "--store") {
      if (i + 1 >= argc) return problem = "--store needs a value", false;
      out.store = argv[++i];
    } else if (!keywordsOnly && (arg == "--help" || arg == "-h")) {
      out.help = true;
    } else {
      if (arg == "--") keywordsOnly = true;
      out.words.push_back(arg);
    }
  }
  return true;
}

// A name is shown in lists and may one day name a file: no path separator, no control character
// (C1 ones, U+0080..U+009F in UTF-8, included).
bool ValidName(const std::string& name) {
  if (name.empty() || name.size() > 100 || name[0] == '-') return false;
  for (size_t i = 0; i < name.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(name[i]), next = i + 1 < name.size() ? name[i + 1] : 0;
    if (c < 0x20 || c == 0x7F || c == '/' || c == '\\' || (c == 0xC2 && next >= 0x80 && next < 0xA0)) return false;
  }
  return true;
}

bool OpenStore(const SavedArguments& args, SavedStore& store, std::string& problem) {
  std::string path = args.store;
  if (path.empty() && !DefaultStorePath(path, problem)) return false;
  return store.Open(path, problem);
}

// Collects a run's accepted items and the errors that ended it.
struct RunTap : SearchTap {
  std::vector<SeenItem> items;
  std::string errors;  // each on one line, as shown
  void Result(const ItemResult& result) override { items.push_back(SeenFromResult(result)); }
  void Error(const std::string& text) override { errors += (errors.empty() ? "" : "; ") + text; }
};

// The words as a shell would take them back: quoted where they hold more than plain characters.
std::string Joined(const std::vector<std::string>& words) {
  std::string out;
  for (const std::string& w : words) {
    bool plain = !w.empty() && w.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                                   "0123456789-_./,:=+%@") == std::string::npos;
    std::string quoted = "'";
    for (char c : w) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    out += (out.empty() ? "" : " ") + (plain ? w : quoted + "'");
  }
  return out;
}

int Save(const SavedArguments& args) {
  if (args.words.empty() || !ValidName(args.words[0])) {
    return Usage("save", "give a NAME (not starting with \"-\", without \"/\", \"\\\" or control characters) and the search");
  }
  std::vector<std::string> search(args.words.begin() + 1, args.words.end());
  for (const std::string& word : search) {
    if (word == "--") break;
    const SearchOption* option = FindSearchOption(word);
    if (option && option->runOnly) {
      return Usage("save", word + " belongs to lotquery run, not to the saved search");
    }
  }
  std::vector<char*> argv;
  for (const std::string& word : search) argv.push_back(const_cast<char*>(word.c_str()));
  SearchOptions options;
  std::string problem;
  if (!ParseSearchOptions(static_cast<int>(argv.size()), argv.data(), options, problem)) return Usage("save", problem);
  if (options.help || options.version) return Usage("save", "--help and --version are not a search");
  if (!options.categoryName.empty()) {
    // The number goes into the saved search, so that a run from another folder (cron's) reads
    // the same category without the category file.
    if (!ResolveCategoryName(options, problem)) return Usage("save", problem);
    std::string number;
    for (const auto& field : options.fields) {
      if (field.first == CATEGORY_OPTION) number = field.second;
    }
    for (size_t i = 0; i + 1 < search.size() && search[i] != "--"; ++i) {
      if (search[i] == CATEGORY_OPTION) search[++i] = number;
    }
  }

  SavedStore store;
  if (!OpenStore(args, store, problem)) return Failure("save", problem);
  SavedSearch saved;
  saved.name = args.words[0];
  saved.arguments = search;
  saved.savedAt = NowText();
  bool exists = false;
  if (!store.Save(saved, exists, problem)) {
    if (exists) return Failure("save", "there is a saved search named \"" + saved.name + "\"; forget it first");
    return Failure("save", problem);
  }
  std::printf("saved \"%s\": %s\n", saved.name.c_str(), Joined(saved.arguments).c_str());
  return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
}

int List(const SavedArguments& args) {
  if (!args.words.empty()) return Usage("saved", "takes no arguments");
  SavedStore store;
  std::string problem;
  std::vector<SavedSearch> searches;
  if (!OpenStore(args, store, problem) || !store.List(searches, problem)) return Failure("saved", problem);
  for (const SavedSearch& s : searches) {
    std::printf("%s\t%s\t%d run%s%s%s\n", s.name.c_str(), Joined(s.arguments).c_str(),
                s.runs, s.runs == 1 ? "" : "s", s.lastRunAt.empty() ? "" : ", last ", s.lastRunAt.c_str());
  }
  return 0;
}

int Forget(const SavedArguments& args) {
  if (args.words.size() != 1) return Usage("forget", "give one NAME");
  SavedStore store;
  std::string problem;
  bool found = false;
  if (!OpenStore(args, store, problem) || !store.Forget(args.words[0], found, problem)) {
    return Failure("forget", problem);
  }
  if (!found) return Usage("forget", "no saved search named \"" + args.words[0] + "\"");
  return 0;
}

struct RunOptions {
  OutputFormat format = FORMAT_TABLE;
  bool newOnly = false;
  bool health = false;
  bool trace = false;
};

bool ParseRunOptions(const std::vector<std::string>& words, RunOptions& run, std::string& problem) {
  for (size_t i = 1; i < words.size(); ++i) {
    const std::string& w = words[i];
    if (w == "--new-only") run.newOnly = true;
    else if (w == "--health") run.health = true;
    else if (w == "--trace") run.trace = true;
    else if (w == "--format") {
      if (i + 1 >= words.size()) return problem = "--format needs a value", false;
      if (!ParseOutputFormat(words[++i], run.format)) return problem = "--format takes table, tsv, csv or json", false;
    } else {
      return problem = "unknown argument " + w, false;
    }
  }
  return true;
}

int Run(const SavedArguments& args) {
  if (args.words.empty()) return Usage("run", "give the NAME of a saved search");
  RunOptions run;
  std::string problem;
  if (!ParseRunOptions(args.words, run, problem)) return Usage("run", problem);
  const std::string& name = args.words[0];
  SavedStore store;
  SavedSearch saved;
  bool found = false;
  if (!OpenStore(args, store, problem) || !store.Find(name, saved, found, problem)) return Failure("run", problem);
  if (!found) return Usage("run", "no saved search named \"" + name + "\"");

  std::vector<char*> argv;
  for (const std::string& word : saved.arguments) argv.push_back(const_cast<char*>(word.c_str()));
  SearchOptions options;
  if (!ParseSearchOptions(static_cast<int>(argv.size()), argv.data(), options, problem)) {
    return Failure("run", "the saved search \"" + name + "\" no longer reads: " + problem);
  }
  options.format = run.format;
  options.trace = run.trace;

  RunRecord record;
  record.startedAt = NowText();
  RunTap tap;
  HealthReport health;  // always kept, so that a later run can tell a drop
  int status = RunSearch(options, &tap, &health);
  if (status == 2) return status;
  bool interrupted = WasInterrupted(status);
  record.ok = status == 0;
  record.exitStatus = status;
  record.health = health.tally;

  if (!record.ok) {
    record.message = interrupted ? "interrupted" : tap.errors.empty() ? "the search ended through an error" : tap.errors;
    record.health = HealthTally();  // a part of a run tells nothing of the pages' health
  }
  // An interrupted run keeps the items it found, as a search prints them; it is recorded as
  // interrupted and never becomes the baseline. A run that failed is kept without its items.
  std::vector<MarkedItem> marked;
  HealthTally earlier;
  if (!store.RecordRun(name, record, record.ok || interrupted ? &tap.items : nullptr, marked, earlier, problem)) {
    return Failure("run", "the run was not recorded: " + problem);
  }

  if (run.health) WriteHealthDetails(stderr, health, "health: ");
  if (record.ok) WriteHealthWarnings(stderr, health.tally, &earlier);
  bool any = false;
  for (const MarkedItem& m : marked) any = any || !run.newOnly || m.change == "new";
  if ((record.ok || interrupted) && (any || !run.newOnly)) {
    std::string out = MarkedHeader(run.format);
    for (const MarkedItem& m : marked) {
      if (!run.newOnly || m.change == "new") out += MarkedLine(run.format, m);
    }
    std::fputs(out.c_str(), stdout);
  }
  bool written = std::fflush(stdout) == 0 && !std::ferror(stdout);
  if (!record.ok) {
    std::fprintf(stderr, "lotquery run: \"%s\" %s; the last run that succeeded stays the baseline\n", name.c_str(),
                 interrupted ? "was interrupted" : "failed");
    return status;
  }
  return written ? status : 1;
}

int History(const SavedArguments& args) {
  OutputFormat format = FORMAT_TABLE;
  if (args.words.empty()) return Usage("history", "give the NAME of a saved search");
  for (size_t i = 1; i < args.words.size(); ++i) {
    if (args.words[i] == "--format" && i + 1 < args.words.size()) {
      if (!ParseOutputFormat(args.words[++i], format)) return Usage("history", "--format takes csv, json, tsv or table");
    } else {
      return Usage("history", "unknown argument " + args.words[i]);
    }
  }
  const std::string& name = args.words[0];
  SavedStore store;
  SavedSearch saved;
  bool found = false;
  std::string problem;
  if (!OpenStore(args, store, problem) || !store.Find(name, saved, found, problem)) return Failure("history", problem);
  if (!found) return Usage("history", "no saved search named \"" + name + "\"");
  if (format == FORMAT_TABLE) {
    std::vector<RunRecord> runs;
    if (!store.Runs(name, runs, problem)) return Failure("history", problem);
    std::printf("%-5s %-19s %-7s %5s %5s %5s %5s %5s %5s  %s\n", "Run", "Started (UTC)", "Outcome", "Pages", "New",
                "Gone", "Price", "Bids", "Same", "Message");
    for (const RunRecord& r : runs) {
      std::printf("%-5lld %-19s %-7s %5d %5d %5d %5d %5d %5d%s%s\n", static_cast<long long>(r.id),
                  r.startedAt.c_str(), r.ok ? "ok" : "failed", r.health.pages, r.counts[0], r.counts[1],
                  r.counts[2], r.counts[3], r.counts[4], r.message.empty() ? "" : "  ", r.message.c_str());
    }
    return 0;
  }
  std::vector<RunItem> items;
  if (!store.Items(name, items, problem)) return Failure("history", problem);
  std::fputs(HistoryHeader(format).c_str(), stdout);
  for (const RunItem& item : items) std::fputs(HistoryLine(format, item.run, item.seenAt, item.marked).c_str(), stdout);
  return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
}

}  // namespace

int RunSavedCommandLine(int argc, char** argv) {
  SavedArguments args;
  std::string problem;
  if (!SplitArguments(argc, argv, args, problem)) return Usage(argv[0], problem);
  if (args.help) {
    std::fputs(SAVED_USAGE, stdout);
    return 0;
  }
  if (args.command == "save") return Save(args);
  if (args.command == "saved") return List(args);
  if (args.command == "forget") return Forget(args);
  if (args.command == "run") return Run(args);
  return History(args);
}
