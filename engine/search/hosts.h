// The site's three hosts and the home page, read from the environment at start.
#pragma once

#include <cstdint>

// The site's port, unless a host setting names another.
const int SITE_PORT = 80;

struct HostSetting {
  char name[256];  // host name or dotted IPv4 address
  int port;        // SITE_PORT unless the setting says ":port"
};

extern HostSetting SearchHost;
extern HostSetting ItemHost;
extern HostSetting ListingsHost;
extern char HomePageUrl[512];

// GAVELRY_SEARCH_HOST, GAVELRY_ITEM_HOST, GAVELRY_LISTINGS_HOST ("host" or "host:port", default
// "localhost") and GAVELRY_HOME_URL (default "http://" + the item host + "/"). Returns 0 and names
// the bad variable in problem (if given) when a setting cannot be read.
int LoadHostSettings(char* problem = nullptr, int problemSize = 0);
// "http://host[:port]/aw-cgi/eBayISAPI.dll?ViewItem&item=N": the address shown for an item.
void FormatItemAddress(char* out, int outSize, int32_t itemNumber);
