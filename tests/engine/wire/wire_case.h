// One wire case as read from its file: the settings of the search, the server's rules, the
// moments at which the test acts like a user, and what must be verified.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "script_server.h"

struct HostChoice {
  enum Kind { SERVER, REFUSED, NAMED } kind = SERVER;
  std::string name;  // NAMED: resolved by the engine; the server's port
};

struct HookAction {
  enum Kind { STOP, SEARCH, RESIZE, POST, WAIT_SERVED, HOSTS_SERVER } kind;
  std::string keywords;      // SEARCH: new keyword text (and keyword mode), when hasKeywords
  bool hasKeywords = false;
  int number = 0;            // RESIZE: hits; WAIT_SERVED: connections; POST: the event (FD_READ, FD_CLOSE)
  enum Target { CURRENT, OTHER, PREVIOUS } target = CURRENT;  // POST: which socket the notification names
};

// "on status TEXT [#K] => ACTION; ACTION ...", or "on error TEXT [#K] => ..." which acts inside
// the error box, while ShowError has not returned, as a user can while a modal box is shown, or
// "on sent status TEXT [#K] => ..." which has another thread send the actions to the window as
// that status is shown: they run inside the engine's next GetMessage or PeekMessage, wherever that
// is, as a command sent by another program (an automation tool) does.
struct Hook {
  bool insideErrorBox = false;
  bool sent = false;
  std::string status;  // the status or error text
  int occurrence = 1;
  std::vector<HookAction> actions;
};

struct ExpectedCall {
  enum Kind { STATUS, ERROR_BOX, RESULT } kind;
  std::string text;
  int index = -1;
};

struct Check {
  enum Kind { REQUESTS, CALLS_EXACT, CALLS_IN_ORDER, ERRORS, LAST_STATUS, STATUS_COUNT, RESULTS, RESULT, RUN, READ_STEPS, LIVE_BLOCKS } kind;
  int line = 0;                  // in the case file, for messages
  std::vector<std::string> lines;    // REQUESTS: expected request lines; ERRORS: texts
  std::vector<ExpectedCall> calls;   // CALLS_*
  std::string text;              // LAST_STATUS, STATUS_COUNT
  int number = 0;                // STATUS_COUNT, RESULTS, RESULT (index), READ_STEPS, LIVE_BLOCKS
  PageFields fields;             // RESULT, RUN
};

struct WireCase {
  std::string name;
  std::string flavour = "lotpage";
  bool keywordMode = true;
  std::string keywords;
  int category = 0;
  int listingKind = 0;
  int hits = -1;  // -1: the flavour's default
  PageFields filters;  // max-price, min-feedback, max-minutes, from, to, descriptions
  HostChoice searchHost, itemHost, listingsHost;
  std::vector<ServeRule> rules;
  std::vector<Hook> hooks;
  std::vector<Check> checks;
  int timeoutMs = 30000;
  // Set by the failure-injection tests: the engine may fail to start, and the search then runs on
  // whatever it has.
  bool engineMayFailToStart = false;
  // "fail alloc|socket|connect|async-select|send|short-send N": the Nth such call of the engine after
  // start-up fails.
  std::vector<std::pair<std::string, int>> injected;
};

// Turns \n, \r, \t, \\ and \xHH into their bytes.
std::string Unescape(const std::string& text);
// Writes control bytes and backslashes back as escapes, for messages.
std::string Escape(const std::string& bytes);
bool LoadWireCase(const std::string& path, WireCase& out, std::string& problem);
// The same from a text in memory (cases that tests put together); name is used in messages.
bool ParseWireCase(const std::string& name, const std::string& text, WireCase& out, std::string& problem);
