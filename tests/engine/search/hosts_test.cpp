// Host settings from the environment, and the item addresses built from them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "search/hosts.h"
#include "search/keyword_search.h"
#include "search/settings.h"

namespace {

// A null value means "unset". On Windows `_putenv_s` with an empty string removes the variable, so
// both branches leave the same state behind.
void SetVariable(const char* name, const char* value) {
#ifdef _WIN32
  _putenv_s(name, value ? value : "");
#else
  if (value) setenv(name, value, 1); else unsetenv(name);
#endif
}

// Clearing on both sides of a test keeps a value from the calling shell out of the first test and
// a test's own values out of whatever runs next.
struct HostEnvironment : ::testing::Test {
  void SetUp() override { Clear(); }
  void TearDown() override { Clear(); }
  static void Clear() {
    // A variable that a new test sets has to be in this list, or it stays set for the tests after
    // it.
    for (const char* v : {"GAVELRY_SEARCH_HOST", "GAVELRY_ITEM_HOST", "GAVELRY_LISTINGS_HOST", "GAVELRY_HOME_URL"})
      SetVariable(v, nullptr);
  }
};

TEST_F(HostEnvironment, DefaultsToLocalhostOnPort80) {
  ASSERT_EQ(LoadHostSettings(), 1);
  EXPECT_STREQ(SearchHost.name, "localhost");
  EXPECT_EQ(SearchHost.port, 80);
  EXPECT_STREQ(HomePageUrl, "http://localhost/");
  char address[200];
  FormatItemAddress(address, sizeof address, 1234);
  // Port 80 is left out of the address, unlike 8081 in the next test.
  EXPECT_STREQ(address, "http://localhost/aw-cgi/eBayISAPI.dll?ViewItem&item=1234");
}

TEST_F(HostEnvironment, HostAndPortPerSetting) {
  SetVariable("GAVELRY_SEARCH_HOST", "search.example:8080");
  SetVariable("GAVELRY_ITEM_HOST", "127.0.0.1:8081");
  // With no colon in the value the port falls back to 80.
  SetVariable("GAVELRY_LISTINGS_HOST", "listings.example");
  ASSERT_EQ(LoadHostSettings(), 1);
  EXPECT_STREQ(SearchHost.name, "search.example");
  EXPECT_EQ(SearchHost.port, 8080);
  EXPECT_STREQ(ItemHost.name, "127.0.0.1");
  EXPECT_EQ(ItemHost.port, 8081);
  EXPECT_STREQ(ListingsHost.name, "listings.example");
  EXPECT_EQ(ListingsHost.port, 80);
  // Addresses shown to the user carry the port when there is one.
  EXPECT_STREQ(HomePageUrl, "http://127.0.0.1:8081/");
  char address[200];
  FormatItemAddress(address, sizeof address, 7);
  EXPECT_STREQ(address, "http://127.0.0.1:8081/aw-cgi/eBayISAPI.dll?ViewItem&item=7");
}

TEST_F(HostEnvironment, HomePageFromItsOwnSetting) {
  SetVariable("GAVELRY_HOME_URL", "http://home.example/start.html");
  ASSERT_EQ(LoadHostSettings(), 1);
  EXPECT_STREQ(HomePageUrl, "http://home.example/start.html");
}

TEST_F(HostEnvironment, BadSettingsAreNamed) {
  // The port is missing, then below the range, then one above 65535, then followed by a letter; in
  // the last value the host name is missing.
  for (const char* bad : {"host:", "host:0", "host:65536", "host:8x", ":80"}) {
    SetVariable("GAVELRY_ITEM_HOST", bad);
    char problem[300] = "";
    EXPECT_EQ(LoadHostSettings(problem, sizeof problem), 0) << bad;
    EXPECT_NE(std::string(problem).find("GAVELRY_ITEM_HOST"), std::string::npos) << problem;
  }
}

struct QueryCase {
  std::string typed;
  const char* sent;
};

// Only a blank turns into a plus. A tab goes out as %09, and a typed plus stays as it is, so a
// blank before "+plus" gives "++plus".
TEST(KeywordQuery, BlanksBecomePlusAndCuttingBytesAreEscaped) {
  const QueryCase cases[] = {
      {"red car", "red+car"},
      {"AT&T", "AT%26T"},
      {"#1 100%", "%231+100%25"},
      {"tab\there", "tab%09here"},
      {"del\x7f", "del%7F"},
      {"caf\xe9 \"quoted\" +plus", "caf\xe9+\"quoted\"++plus"},  // every other byte as typed
  };
  for (const auto& c : cases) {
    SetQueryFromKeywords(c.typed.c_str());
    EXPECT_STREQ(searchSettings.query, c.sent) << c.typed;
  }
  // 120 typed characters are more than the limit, and plain letters do not grow when encoded, so
  // the result shows the cut alone.
  SetQueryFromKeywords(std::string(120, 'a').c_str());
  EXPECT_EQ(std::string(searchSettings.query), std::string(99, 'a'));  // cut to 99 typed characters
  // The cut comes before the encoding: 99 ampersands become 297 bytes.
  SetQueryFromKeywords(std::string(150, '&').c_str());
  // Each ampersand takes three bytes as %26, so the query buffer has to hold 298 bytes with its
  // terminator.
  EXPECT_EQ(std::string(searchSettings.query).size(), 297u);
}

}  // namespace
