// `lotsite import` and `lotsite categories`: auction files into the catalog, the category file out.
#include <cstdio>

#include "catalog/catalog_queries.h"
#include "cli/commands.h"
#include "pages/html.h"
#include "loaders/xml_import.h"
#include "category_file_names.h"

int RunImport(const Arguments& args) {
  ParsedArguments parsed;
  std::string error;
  if (!ParseArguments(args, {"db", "clock"}, parsed, error)) return UsageError("import", error);
  if (parsed.help) {
    PrintUsage("import");
    return 0;
  }
  if (!parsed.Has("db")) return UsageError("import", "--db FILE is required");
  if (parsed.words.empty()) return UsageError("import", "no auction file given");
  SiteTime clock = 0;
  if (parsed.Has("clock") && !ParseClockText(parsed.Value("clock"), clock)) {
    return UsageError("import", "--clock wants a moment that exists, as \"YYYY-MM-DD HH:MM:SS\", not " +
                                    parsed.Value("clock"));
  }
  Catalog catalog;
  if (!catalog.OpenForWriting(parsed.Value("db"), error)) return Failure(error);
  CatalogWriter writer(catalog);
  if (!writer.Begin(error)) return Failure(error);
  long count = 0;
  for (const std::string& file : parsed.words) {
    std::string putError;
    bool read = ReadAuctionFile(file, [&](const CatalogItem& item) {
      if (!writer.Put(item, putError)) return false;
      ++count;
      return true;
    }, error);
    if (!putError.empty()) return Failure(file + ": " + putError);
    if (!read) return Failure(error);
  }
  // The moment the catalog is made for: `serve` stands its site still there unless told otherwise.
  if (parsed.Has("clock") && !writer.SetMeta("clock", FormatClockText(clock), error)) {
    return Failure("cannot write catalog " + parsed.Value("db") + ": " + error);
  }
  if (!writer.Commit(error)) return Failure("cannot write catalog " + parsed.Value("db") + ": " + error);
  std::fprintf(stderr, "lotsite: imported %s from %s\n", CountOf(count, "item", "items").c_str(),
               CountOf(static_cast<int64_t>(parsed.words.size()), "file", "files").c_str());
  return 0;
}

int RunCategories(const Arguments& args) {
  ParsedArguments parsed;
  std::string error;
  if (!ParseArguments(args, {"db"}, parsed, error)) return UsageError("categories", error);
  if (parsed.help) {
    PrintUsage("categories");
    return 0;
  }
  if (!parsed.Has("db")) return UsageError("categories", "--db FILE is required");
  if (!parsed.words.empty()) return UsageError("categories", "unexpected argument " + parsed.words[0]);
  Catalog catalog;
  if (!catalog.OpenForReading(parsed.Value("db"), error)) return Failure(error);
  CatalogQueries queries(catalog);
  if (!queries.ok()) return Failure("catalog " + parsed.Value("db") + " is damaged: " + queries.Damage());
  for (const CategoryEntry& entry : queries.Categories()) {
    std::printf("%s %lld\n", CategoryFileName(entry.path).c_str(), static_cast<long long>(entry.id));
  }
  if (std::fflush(stdout) != 0) return Failure("cannot write the category file");
  return 0;
}
