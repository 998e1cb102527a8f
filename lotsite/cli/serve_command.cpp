// `lotsite serve`: runs the site until asked to stop (stop_request.h).
#include <cstdio>
#include <cstdlib>

#include "catalog/catalog.h"
#include "cli/commands.h"
#include "http/server.h"
#include "cli/stop_request.h"

namespace {

// The clock a catalog is served on when no --clock is given, and how the start-up line names it.
// An imported catalog may carry the moment it was made for (import --clock): its site stands still
// there. A generated catalog follows the real clock: it is served moved on by whole days, as if it
// had been generated on the day serving starts (whole days keep "today" on the real calendar).
SiteClock CatalogClock(const std::string& dbPath, std::string& named) {
  named = "the real clock";
  Catalog catalog;
  std::string error;
  if (!catalog.OpenForReading(dbPath, error)) return SiteClock::Real();
  SiteTime at;
  Statement frozen(catalog.db(), "SELECT value FROM meta WHERE key = 'clock'");
  if (frozen.ok() && frozen.Step() && ParseClockText(frozen.Text(0), at)) {
    named = "the catalog's clock, frozen at " + FormatClockText(at);
    return SiteClock::Frozen(at);
  }
  Statement generated(catalog.db(), "SELECT value FROM meta WHERE key = 'generated_clock'");
  if (!generated.ok() || !generated.Step() || !ParseClockText(generated.Text(0), at)) return SiteClock::Real();
  int64_t days = (RealWallClock() - at) / 86400;
  if (days <= 0) return SiteClock::Real();
  named = "the real clock, the generated auctions moved on " + std::to_string(days) + " days";
  return SiteClock::Real(days * 86400);
}

#ifdef _WIN32
// A 32-bit program: every worker's stack, heap and mapping of the catalog share one address space
// of 2 GB (4 GB on 64-bit Windows, the program being large-address-aware). The workers' mappings
// together take at most CATALOG_MAPPINGS, 64 MB each up to 16 workers and less beyond.
const int64_t CATALOG_MAPPINGS = int64_t{1} << 30;
#else
const int64_t CATALOG_MAPPINGS = 0;  // each worker maps as SQLite does by default
#endif
const int MAX_THREADS = SERVE_MAX_THREADS;

// A whole number from 1 to `most`.
bool ParseCount(const std::string& text, int most, int& value) {
  char* end = nullptr;
  long parsed = std::strtol(text.c_str(), &end, 10);
  if (text.empty() || *end != '\0' || parsed <= 0 || parsed > most) return false;
  value = static_cast<int>(parsed);
  return true;
}

// Seconds, whole or with up to three decimals ("10", "0.25"), from 1 ms to a day, as milliseconds.
bool ParseSeconds(const std::string& text, int& ms) {
  size_t dot = text.find('.');
  std::string whole = text.substr(0, dot), fraction = dot == std::string::npos ? "" : text.substr(dot + 1);
  if ((whole.empty() && fraction.empty()) || fraction.size() > 3 || whole.size() > 5) return false;
  if (whole.find_first_not_of("0123456789") != std::string::npos) return false;
  if (fraction.find_first_not_of("0123456789") != std::string::npos) return false;
  if (dot != std::string::npos && fraction.empty()) return false;
  fraction.resize(3, '0');
  long value = std::atol(whole.c_str()) * 1000 + std::atol(fraction.c_str());
  if (value <= 0 || value > 86400 * 1000) return false;
  ms = static_cast<int>(value);
  return true;
}

}  // namespace

int RunServe(const Arguments& args) {
  ParsedArguments parsed;
  std::string error;
  if (!ParseArguments(args, {"db", "listen", "clock", "log", "access-log", "threads", "request-timeout"}, parsed, error)) {
    return UsageError("serve", error);
  }
  if (parsed.help) {
    PrintUsage("serve");
    return 0;
  }
  if (!parsed.words.empty()) return UsageError("serve", "unexpected argument " + parsed.words[0]);
  ServerOptions options;
  options.dbPath = parsed.Value("db", DEFAULT_CATALOG);
  if (!ParseListenAddress(parsed.Value("listen", "127.0.0.1:80"), options.address, options.port)) {
    return UsageError("serve", "--listen wants an IPv4 ADDR:PORT, not " + parsed.Value("listen"));
  }
  std::string clockNamed;
  if (parsed.Has("clock")) {
    SiteTime at;
    if (!ParseClockText(parsed.Value("clock"), at)) {
      return UsageError("serve", "--clock wants a moment that exists, as \"YYYY-MM-DD HH:MM:SS\", not " +
                                     parsed.Value("clock"));
    }
    options.clock = SiteClock::Frozen(at);
    clockNamed = "the clock frozen at " + FormatClockText(at);
  } else {
    options.clock = CatalogClock(options.dbPath, clockNamed);
  }
  options.catalogMappingBudget = CATALOG_MAPPINGS;
  options.logPath = parsed.Value("log");
  options.accessLogPath = parsed.Value("access-log");
  if (parsed.Has("threads") && !ParseCount(parsed.Value("threads"), MAX_THREADS, options.threads)) {
    return UsageError("serve", "--threads wants a number from 1 to " + std::to_string(MAX_THREADS) + ", not " +
                                   parsed.Value("threads"));
  }
  if (parsed.Has("request-timeout") && !ParseSeconds(parsed.Value("request-timeout"), options.requestTimeoutMs)) {
    return UsageError("serve", "--request-timeout wants seconds from 0.001 to 86400, not " +
                                   parsed.Value("request-timeout"));
  }

  CatchStopRequests();
  Server server(options);
  if (!server.Start(error)) return Failure(error);
  // The first line is for scripts, which read the address from it; the second for people.
  std::string site = server.address() + (server.port() == 80 ? "" : ":" + std::to_string(server.port()));
  std::printf("listening on %s:%u\nserving %s at http://%s/ on %s; Ctrl-C stops it\n", server.address().c_str(),
              static_cast<unsigned>(server.port()), options.dbPath.c_str(), site.c_str(), clockNamed.c_str());
  std::fflush(stdout);
  WaitForStopRequest();
  server.Stop();
  StopDone();
  return 0;
}
