// `lotsite generate`: fills the catalog with the synthetic demo auctions.
#include <cstdio>
#include <cstdlib>

#include "cli/commands.h"
#include "loaders/generator.h"
#include "pages/html.h"

namespace {

bool ParseCount(const std::string& text, long long low, long long high, long long& value) {
  char* end = nullptr;
  value = std::strtoll(text.c_str(), &end, 10);
  return !text.empty() && *end == '\0' && value >= low && value <= high;
}

}  // namespace

int RunGenerate(const Arguments& args) {
  ParsedArguments parsed;
  std::string error;
  if (!ParseArguments(args, {"db", "items", "seed", "clock"}, parsed, error)) return UsageError("generate", error);
  if (parsed.help) {
    PrintUsage("generate");
    return 0;
  }
  if (!parsed.words.empty()) return UsageError("generate", "unexpected argument " + parsed.words[0]);
  if (!parsed.Has("db") || !parsed.Has("items") || !parsed.Has("seed")) {
    return UsageError("generate", "--db FILE, --items N and --seed S are required");
  }
  long long items = 0, seed = 0;
  if (!ParseCount(parsed.Value("items"), 0, 10000000, items)) return UsageError("generate", "--items wants 0..10000000");
  if (!ParseCount(parsed.Value("seed"), 0, 0x7FFFFFFFFFFFFFFFLL, seed)) return UsageError("generate", "--seed wants a number");
  SiteTime clock = RealWallClock() / 60 * 60;
  if (parsed.Has("clock") && !ParseClockText(parsed.Value("clock"), clock)) {
    return UsageError("generate", "--clock wants a moment that exists, as \"YYYY-MM-DD HH:MM:SS\", not " +
                                      parsed.Value("clock"));
  }
  Catalog catalog;
  if (!catalog.OpenForWriting(parsed.Value("db"), error)) return Failure(error);
  CatalogWriter writer(catalog);
  if (!writer.Begin(error) || !writer.Clear(error)) return Failure(error);
  std::string putError;
  GenerateItems(items, static_cast<uint64_t>(seed), clock,
                [&](const CatalogItem& item) { return writer.Put(item, putError); });
  if (!putError.empty()) return Failure(putError);
  if (!writer.SetMeta("generated_clock", FormatClockText(clock), error) ||
      !writer.SetMeta("generated_seed", std::to_string(seed), error) || !writer.Commit(error)) {
    return Failure(error);
  }
  std::fprintf(stderr, "lotsite: generated %s around %s\n", CountOf(items, "item", "items").c_str(),
               FormatClockText(clock).c_str());
  return 0;
}
