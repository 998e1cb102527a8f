// `lotsite serve`: runs the site until SIGTERM or SIGINT.
#include <signal.h>

#include <cstdio>
#include <cstdlib>

#include "catalog.h"
#include "commands.h"
#include "server.h"

namespace {

// A generated catalog follows the real clock: it is served moved on by whole days, as if it had
// been generated on the day serving starts (whole days keep "today" on the real calendar).
int64_t CatalogShift(const std::string& dbPath) {
  Catalog catalog;
  std::string error;
  if (!catalog.OpenForReading(dbPath, error)) return 0;
  Statement s(catalog.db(), "SELECT value FROM meta WHERE key = 'generated_clock'");
  SiteTime made;
  if (!s.ok() || !s.Step() || !ParseClockText(s.Text(0), made)) return 0;
  int64_t days = (RealWallClock() - made) / 86400;
  return days > 0 ? days * 86400 : 0;
}

const int MAX_THREADS = 256;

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
  if (!parsed.Has("db")) return UsageError("serve", "--db FILE is required");
  if (!parsed.words.empty()) return UsageError("serve", "unexpected argument " + parsed.words[0]);
  ServerOptions options;
  options.dbPath = parsed.Value("db");
  if (!ParseListenAddress(parsed.Value("listen", "127.0.0.1:80"), options.address, options.port)) {
    return UsageError("serve", "--listen wants an IPv4 ADDR:PORT, not " + parsed.Value("listen"));
  }
  if (parsed.Has("clock")) {
    SiteTime at;
    if (!ParseClockText(parsed.Value("clock"), at)) {
      return UsageError("serve", "--clock wants a moment that exists, as \"YYYY-MM-DD HH:MM:SS\", not " +
                                     parsed.Value("clock"));
    }
    options.clock = SiteClock::Frozen(at);
  } else {
    options.clock = SiteClock::Real(CatalogShift(options.dbPath));
  }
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

  // The workers inherit this mask, so the signals reach only sigwait below.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGTERM);
  sigaddset(&stopSignals, SIGINT);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  signal(SIGPIPE, SIG_IGN);

  Server server(options);
  if (!server.Start(error)) return Failure(error);
  std::printf("listening on %s:%u\n", server.address().c_str(), static_cast<unsigned>(server.port()));
  std::fflush(stdout);
  int received = 0;
  sigwait(&stopSignals, &received);
  server.Stop();
  return 0;
}
