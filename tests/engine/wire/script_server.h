// The scripted test server: answers each request line by the first rule whose pattern it matches,
// playing the rule's reply steps byte for byte, and records every request as it arrived.
#pragma once

#include <atomic>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "pages.h"
#include "threads.h"
#include "wire_socket.h"

struct ReplyStep {
  enum Kind {
    TEXT,       // append literal bytes to the reply body
    LINKS,      // append `count` link lines from item number `number`
    ITEM,       // append an item page with `fields`
    FILLER,     // append `count` filler bytes
    SIZE,       // pad the body with filler, or cut it, to exactly `count` bytes
    SEND,       // send the next `count` bytes of the body
    SEND_REST,  // send what is left of the body
    PAUSE,      // wait `count` milliseconds
    AWAIT,      // wait until the engine has shown status `text` for the `count`th time
    CLOSE,      // send the rest, then an orderly close
    RESET,      // close with a reset; what is not sent yet is dropped
    HOLD,       // send the rest, then keep the connection open until the engine closes it
  } kind;
  std::string text;
  int count = 0;
  int number = 0;
  PageFields fields;
};

struct ServeRule {
  std::string pattern;  // the request line without its line feed; '*' matches any run of bytes
  bool once = false;    // used up by its first match
  std::vector<ReplyStep> steps;
};

struct ReceivedRequest {
  std::string bytes;          // everything received before the reply began
  bool closedByPeer = false;  // the engine ended the connection before the server did
};

// Pattern "(none)" stands for a connection that ended before any request byte arrived.
bool PatternMatches(const std::string& pattern, const std::string& line);

class ScriptServer {
 public:
  ScriptServer() = default;
  ~ScriptServer();
  ScriptServer(const ScriptServer&) = delete;
  ScriptServer& operator=(const ScriptServer&) = delete;

  bool Start(const std::vector<ServeRule>& rules);
  // Called with each request as it is received, in the order Requests() keeps (set before Start).
  std::function<void(const std::string&)> onRequest;
  int Port() const { return port_; }
  // The engine's front end showed this status; AWAIT steps wait for these.
  void NoteStatus(const std::string& text);
  // Returns when every connection accepted so far has ended; false after timeoutMs.
  bool Barrier(int timeoutMs);
  // Waits until `count` connections have ended; false after timeoutMs.
  bool WaitServed(int count, int timeoutMs);
  std::vector<ReceivedRequest> Requests();
  // Steps that could not be played as written (an await that never came, ...).
  std::vector<std::string> Problems();
  void Stop();

 private:
  void Run();
  void Serve(WireSocket s);
  bool ReadRequest(WireSocket s, std::string& bytes);
  const ServeRule* Match(const std::string& line);
  void Play(WireSocket s, const ServeRule& rule, const std::string& line, size_t record);
  bool AwaitStatus(const std::string& text, int occurrence);
  void Finish(WireSocket s, bool reset);
  void HoldUntilPeerCloses(WireSocket s, size_t record);
  void NoteProblem(const std::string& text);

  std::vector<ServeRule> rules_;
  std::vector<bool> used_;
  WireSocket listener_ = NO_WIRE_SOCKET;
  int port_ = 0;
  Thread thread_;
  std::atomic<bool> stopping_{false};
  Mutex mutex_;
  Condition changed_;
  std::vector<ReceivedRequest> requests_;
  std::vector<std::string> problems_;
  std::map<std::string, int> statusCounts_;
  int served_ = 0;
  int barriers_ = 0;
};
