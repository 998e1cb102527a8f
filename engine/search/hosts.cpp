// Host settings from the environment: "host" or "host:port" for each of the site's three hosts.
#include "search/hosts.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine_texts.h"

HostSetting SearchHost = {"localhost", SITE_PORT};
HostSetting ItemHost = {"localhost", SITE_PORT};
HostSetting ListingsHost = {"localhost", SITE_PORT};
char HomePageUrl[512] = "http://localhost/";

namespace {

const char DEFAULT_HOST[] = "localhost";

bool ParsePort(const char* text, int& port) {
  if (*text == '\0') return false;
  long value = 0;
  for (const char* p = text; *p; ++p) {
    if (*p < '0' || *p > '9') return false;
    value = value * 10 + (*p - '0');
    if (value > 65535) return false;
  }
  if (value < 1) return false;
  port = static_cast<int>(value);
  return true;
}

bool ParseHost(const char* text, HostSetting& out) {
  const char* colon = std::strrchr(text, ':');
  size_t nameLength = colon ? static_cast<size_t>(colon - text) : std::strlen(text);
  if (nameLength == 0 || nameLength >= sizeof out.name) return false;
  int port = SITE_PORT;
  if (colon && !ParsePort(colon + 1, port)) return false;
  std::memcpy(out.name, text, nameLength);
  out.name[nameLength] = '\0';
  out.port = port;
  return true;
}

bool LoadOne(const char* variable, HostSetting& out, char* problem, int problemSize) {
  const char* value = std::getenv(variable);
  if (!value || !*value) value = DEFAULT_HOST;
  if (ParseHost(value, out)) return true;
  if (problem && problemSize > 0) {
    std::snprintf(problem, static_cast<size_t>(problemSize), HOST_PROBLEM_FORMAT, variable, value);
  }
  return false;
}

// "host" when the port is the site's, else "host:port", as addresses carry it.
void FormatAuthority(char* out, size_t outSize, const HostSetting& host) {
  if (host.port == SITE_PORT) {
    std::snprintf(out, outSize, "%s", host.name);
  } else {
    std::snprintf(out, outSize, "%s:%d", host.name, host.port);
  }
}

}  // namespace

int LoadHostSettings(char* problem, int problemSize) {
  if (!LoadOne("GAVELRY_SEARCH_HOST", SearchHost, problem, problemSize)) return 0;
  if (!LoadOne("GAVELRY_ITEM_HOST", ItemHost, problem, problemSize)) return 0;
  if (!LoadOne("GAVELRY_LISTINGS_HOST", ListingsHost, problem, problemSize)) return 0;
  const char* home = std::getenv("GAVELRY_HOME_URL");
  if (home && *home) {
    std::snprintf(HomePageUrl, sizeof HomePageUrl, "%s", home);
  } else {
    char authority[300];
    FormatAuthority(authority, sizeof authority, ItemHost);
    std::snprintf(HomePageUrl, sizeof HomePageUrl, "http://%s/", authority);
  }
  return 1;
}

void FormatItemAddress(char* out, int outSize, int32_t itemNumber) {
  char authority[300];
  FormatAuthority(authority, sizeof authority, ItemHost);
  std::snprintf(out, static_cast<size_t>(outSize), "http://%s/aw-cgi/eBayISAPI.dll?ViewItem&item=%i", authority,
                static_cast<int>(itemNumber));
}
