// Re-entry through the error box: every failure that shows a box, with a user's action run inside
// it (a new search, Stop, a new hit count, stale notifications), leaves a sound engine behind.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "wire_runner.h"

namespace {

struct Failure {
  std::string name;
  std::string setup;                  // case lines that make the search fail
  std::string box;                    // the box whose hook acts (escaped as in case files)
  std::vector<std::string> boxesUpTo;  // the boxes shown up to and including it
  std::vector<std::string> allBoxes;   // every box of the failure when nothing starts inside
};

struct Action {
  std::string name;
  std::string hook;    // the actions of the hook
  bool final;          // a Stop or a new search: the boxes after the acting one belong to the old
                       // search and must not come
  std::string checks;  // case check lines
};

const char CONNECT_LOTPAGE[] = "COULD NOT CONNECT TO THE SERVER. SERVER MAYBE BUSY OR DOWN \\r\\n Try again later";
const char ITEM_BOX[] = "Could not connect to ebay server. Please try again later";

const std::vector<Failure> FAILURES = {
    {"unresolvable_host", "keywords vase\nhost search gavelry-no-such-host.invalid\n",
     "COULD NOT RESOLVE HOST..TRY AGAIN LATER", {"COULD NOT RESOLVE HOST..TRY AGAIN LATER"},
     {"COULD NOT RESOLVE HOST..TRY AGAIN LATER"}},
    {"search_host_refused", "flavour lotscope\nkeywords vase\nhost search refused\n",
     "COULD NOT CONNECT TO THE SERVER. SERVER MAYBE BUSY OR DOWN",
     {"COULD NOT CONNECT TO THE SERVER. SERVER MAYBE BUSY OR DOWN"},
     {"COULD NOT CONNECT TO THE SERVER. SERVER MAYBE BUSY OR DOWN"}},
    {"item_host_refused_first_box",
     "keywords vase\nhost item refused\nserve GET /cgi-bin/texis/ebay/results.html?query=vase&*\n  links 3 from 91\n",
     CONNECT_LOTPAGE, {CONNECT_LOTPAGE}, {CONNECT_LOTPAGE, ITEM_BOX}},
    {"item_host_refused_second_box",
     "keywords vase\nhost item refused\nserve GET /cgi-bin/texis/ebay/results.html?query=vase&*\n  links 3 from 91\n",
     ITEM_BOX, {CONNECT_LOTPAGE, ITEM_BOX}, {CONNECT_LOTPAGE, ITEM_BOX}},
    {"listing_without_category", "listing endtoday\ncategory 0\n", "Please pick a specific category for the search",
     {"Please pick a specific category for the search"}, {"Please pick a specific category for the search"}},
    {"listing_kind_out_of_range", "listing 7\ncategory 12\n", "INVALID CATEGORY", {"INVALID CATEGORY"},
     {"INVALID CATEGORY"}},
    {"async_select_refused", "keywords vase\nfail async-select 1\n", "ERROR: AsyncSelect() -1",
     {"ERROR: AsyncSelect() -1"}, {"ERROR: AsyncSelect() -1"}},
    {"async_select_refused_for_an_item",
     "keywords vase\nfail async-select 2\nserve GET /cgi-bin/texis/ebay/results.html?query=vase&*\n  links 3 from 91\n",
     "WINSOCK ERROR: AsyncSelect() -1", {"WINSOCK ERROR: AsyncSelect() -1"}, {"WINSOCK ERROR: AsyncSelect() -1"}},
    {"no_socket", "keywords vase\nfail socket 1\n", "INVALID SOCKET---NOT ENOUGH MEMORY",
     {"INVALID SOCKET---NOT ENOUGH MEMORY"}, {"INVALID SOCKET---NOT ENOUGH MEMORY"}},
};

const std::vector<Action> ACTIONS = {
    {"new_search", "hosts server; search keywords inner", true,
     "results 2\nresult 0 item=81 title=\"Lot 81\"\nresult 1 item=82 title=\"Lot 82\"\nlast-status End of search\n"
     "run itemCount=2 nextItem=2 connected=0\n"},
    {"stop", "stop", true, "run connected=0\n"},
    {"fewer_hits", "resize 1", false, "run maxHits=1 connected=0\n"},
    {"more_hits", "resize 500", false, "run maxHits=500 connected=0\n"},
    {"stale_notifications", "post close current; post read current; post close previous; post read other", false,
     "run connected=0\n"},
    {"new_search_then_fewer_hits", "hosts server; search keywords inner; resize 1", true,
     "results 1\nresult 0 item=81\nlast-status End of search\nrun maxHits=1 connected=0\n"},
};

std::string CaseText(const Failure& f, const Action& a) {
  std::string text = f.setup;
  text += "serve GET /cgi-bin/texis/ebay/results.html?query=inner&*\n  links 2 from 81\n";
  text += "serve GET /aw-cgi/eBayISAPI.dll?ViewItem&item=*\n  item\n";
  text += "on error " + f.box + " => " + a.hook + "\n";
  text += "errors\n";
  for (const std::string& box : a.final ? f.boxesUpTo : f.allBoxes) text += "  " + box + "\n";
  text += a.checks;
  return text;
}

TEST(ErrorBoxReentry, EveryFailureWithEveryActionInsideTheBox) {
  for (const Failure& f : FAILURES) {
    for (const Action& a : ACTIONS) {
      std::string name = f.name + " x " + a.name;
      WireCase c;
      std::string problem;
      ASSERT_TRUE(ParseWireCase(name, CaseText(f, a), c, problem)) << problem;
      WireOutcome outcome = RunWireCase(c);
      for (const std::string& failure : outcome.failures) ADD_FAILURE() << name << ": " << failure;
      if (!outcome.failures.empty()) std::fprintf(stderr, "%s", outcome.transcript.c_str());
    }
  }
}

}  // namespace
