// The scripted test server: one thread, one connection at a time, as the engine makes them.
#include "script_server.h"

#include <cstdlib>

namespace {

// The literal is in two parts because a hex escape takes every hex digit after it, and "ba" would
// become part of \x02. The line feed at the end lets ReadRequest finish.
const char BARRIER_LINE[] = "\x02" "barrier\n";
// Socket waits run in slices of this length, so the loops around them see stopping_ soon after it
// is set.
const int POLL_MS = 20;
const int AWAIT_LIMIT_MS = 20000;

// The item number after "item=" in a request line, for generated item pages.
int RequestedItem(const std::string& line) {
  // The last "item=" counts, and atoi stops at the first byte that is no digit:
  // "?ViewItem&item=81" with its line feed gives 81. Without "item=" the number is 0.
  size_t at = line.rfind("item=");
  return at == std::string::npos ? 0 : std::atoi(line.c_str() + at + 5);
}

// Matches the whole string, not a prefix. A star tries the empty run first, then one byte more
// each time: for "/a*0" against "/a100" the runs "" and "1" fail and "10" fits.
bool MatchFrom(const char* p, const char* s) {
  for (; *p; ++p, ++s) {
    if (*p == '*') {
      for (const char* rest = s;; ++rest) {
        if (MatchFrom(p + 1, rest)) return true;
        if (!*rest) return false;
      }
    }
    if (*s != *p) return false;
  }
  return *s == '\0';
}

}  // namespace

bool PatternMatches(const std::string& pattern, const std::string& line) {
  if (pattern == "(none)") return line.empty();
  std::string body = line;
  // Only one line feed is dropped. A carriage return before it stays and has to be matched by the
  // pattern.
  if (!body.empty() && body.back() == '\n') body.pop_back();
  return MatchFrom(pattern.c_str(), body.c_str());
}

ScriptServer::~ScriptServer() { Stop(); }

bool ScriptServer::Start(const std::vector<ServeRule>& rules) {
  rules_ = rules;
  used_.assign(rules.size(), false);
  if (!StartWireSockets()) return false;
  listener_ = ListenOnLoopback(port_, true);
  if (listener_ == NO_WIRE_SOCKET) return false;
  return thread_.Start([this] { Run(); });
}

// The thread is joined before the listener is closed, because Run polls the listener until it sees
// stopping_. The flag is never set back, so one object serves for one Start.
void ScriptServer::Stop() {
  stopping_ = true;
  changed_.NotifyAll();
  thread_.Join();
  if (listener_ != NO_WIRE_SOCKET) CloseWireSocket(listener_);
  listener_ = NO_WIRE_SOCKET;
}

void ScriptServer::NoteStatus(const std::string& text) {
  ScopedLock lock(mutex_);
  // Counts run from the start of the server, so a status shown before its AWAIT step is reached
  // still satisfies that step.
  ++statusCounts_[text];
  changed_.NotifyAll();
}

// Connections are served one after another, so the barrier's own connection gets its turn only
// when those accepted before it have ended.
bool ScriptServer::Barrier(int timeoutMs) {
  int before;
  {
    ScopedLock lock(mutex_);
    // Read before connecting: the server could otherwise count this barrier first, and the wait
    // below would look for one more.
    before = barriers_;
  }
  WireSocket s = ConnectToLoopback(port_);
  if (s == NO_WIRE_SOCKET) return false;
  SendAll(s, BARRIER_LINE, sizeof BARRIER_LINE - 1);
  bool done;
  {
    ScopedLock lock(mutex_);
    done = changed_.WaitFor(lock, timeoutMs, [&] { return barriers_ > before; });
  }
  CloseWireSocket(s);
  return done;
}

bool ScriptServer::WaitServed(int count, int timeoutMs) {
  ScopedLock lock(mutex_);
  // Barrier connections are not in served_, since Serve returns early for them.
  return changed_.WaitFor(lock, timeoutMs, [&] { return served_ >= count; });
}

std::vector<ReceivedRequest> ScriptServer::Requests() {
  ScopedLock lock(mutex_);
  return requests_;
}

std::vector<std::string> ScriptServer::Problems() {
  ScopedLock lock(mutex_);
  return problems_;
}

void ScriptServer::NoteProblem(const std::string& text) {
  ScopedLock lock(mutex_);
  problems_.push_back(text);
}

void ScriptServer::Run() {
  while (!stopping_) {
    if (!WaitReadable(listener_, POLL_MS)) continue;
    WireSocket s = accept(listener_, nullptr, nullptr);
    if (s == NO_WIRE_SOCKET) continue;
    Serve(s);
  }
}

// Reads until the line feed that ends a request line, or until the engine ends the connection.
// False when the engine closed it first (bytes then holds whatever came before).
bool ScriptServer::ReadRequest(WireSocket s, std::string& bytes) {
  char buffer[4096];
  while (!stopping_) {
    if (!WaitReadable(s, POLL_MS)) continue;
    int n = ReceiveSome(s, buffer, sizeof buffer);
    if (n <= 0) return false;
    bytes.append(buffer, static_cast<size_t>(n));
    if (bytes.find('\n') != std::string::npos) return true;
  }
  return false;
}

const ServeRule* ScriptServer::Match(const std::string& line) {
  // Order decides: a `once` rule placed before a general one with the same pattern answers the
  // first request, and the general one answers the rest.
  for (size_t i = 0; i < rules_.size(); ++i) {
    if (rules_[i].once && used_[i]) continue;
    if (!PatternMatches(rules_[i].pattern, line)) continue;
    used_[i] = true;
    return &rules_[i];
  }
  return nullptr;
}

void ScriptServer::Serve(WireSocket s) {
  std::string bytes;
  bool complete = ReadRequest(s, bytes);
  // Barriers are neither recorded as requests nor matched against rules.
  if (bytes == BARRIER_LINE) {
    CloseWireSocket(s);
    ScopedLock lock(mutex_);
    ++barriers_;
    changed_.NotifyAll();
    return;
  }
  size_t record;
  {
    ScopedLock lock(mutex_);
    // The index is kept so that Play and HoldUntilPeerCloses can mark this same record later.
    record = requests_.size();
    requests_.push_back({bytes, !complete});
    // Runs on the server thread with mutex_ held, so a slow callback holds up every thread that
    // needs the lock.
    if (onRequest) onRequest(bytes);
  }
  // A request cut off before its line feed gets no rule, and its connection is simply closed.
  const ServeRule* rule = complete ? Match(bytes) : nullptr;
  if (rule) {
    Play(s, *rule, bytes, record);
  } else {
    Finish(s, false);
  }
  ScopedLock lock(mutex_);
  ++served_;
  changed_.NotifyAll();
}

bool ScriptServer::AwaitStatus(const std::string& text, int occurrence) {
  ScopedLock lock(mutex_);
  // The wait also ends when the server stops; the last condition turns that case into false, so a
  // stop is not taken for the status.
  return changed_.WaitFor(lock, AWAIT_LIMIT_MS,
                           [&] { return stopping_ || statusCounts_[text] >= occurrence; }) &&
         !stopping_;
}

void ScriptServer::Finish(WireSocket s, bool reset) {
  if (reset) {
    ResetWireSocket(s);
  } else {
    CloseWireSocket(s);
  }
}

void ScriptServer::HoldUntilPeerCloses(WireSocket s, size_t record) {
  char buffer[4096];
  while (!stopping_) {
    if (!WaitReadable(s, POLL_MS)) continue;
    // Bytes that arrive while holding are read and dropped; only the end of the connection matters
    // here.
    if (ReceiveSome(s, buffer, sizeof buffer) <= 0) {
      ScopedLock lock(mutex_);
      requests_[record].closedByPeer = true;
      return;
    }
  }
}

// The body grows step by step while `sent` marks how much of it has gone out. Text, links and
// filler reach the engine only through a sending step or the end of the rule.
void ScriptServer::Play(WireSocket s, const ServeRule& rule, const std::string& line, size_t record) {
  std::string body;
  size_t sent = 0;
  bool peerGone = false;
  // Asking for more than the body holds sends what there is. After a failed send the later sends
  // do nothing, but the remaining steps still run.
  auto sendUpTo = [&](size_t end) {
    if (end > body.size()) end = body.size();
    if (end <= sent || peerGone) return;
    if (!SendAll(s, body.data() + sent, end - sent)) {
      peerGone = true;
      ScopedLock lock(mutex_);
      requests_[record].closedByPeer = true;
    }
    sent = end;
  };
  for (const ReplyStep& step : rule.steps) {
    switch (step.kind) {
      case ReplyStep::TEXT: body += step.text; break;
      case ReplyStep::LINKS: body += MakeLinkLines(step.count, step.number); break;
      case ReplyStep::ITEM: body += MakeItemPage(step.fields, RequestedItem(line)); break;
      case ReplyStep::FILLER: body += MakeFiller(static_cast<size_t>(step.count)); break;
      case ReplyStep::SIZE: {
        size_t size = static_cast<size_t>(step.count);
        if (body.size() > size) {
          // Bytes already sent cannot be taken back, so the cut stops there: with 6 of 10 bytes
          // sent, SIZE 4 leaves 6.
          body.resize(size < sent ? sent : size);
        } else {
          body += MakeFiller(size - body.size());
        }
        break;
      }
      case ReplyStep::SEND: sendUpTo(sent + static_cast<size_t>(step.count)); break;
      case ReplyStep::SEND_REST: sendUpTo(body.size()); break;
      case ReplyStep::PAUSE: SleepMs(step.count); break;
      case ReplyStep::AWAIT:
        // An await that ends because of Stop is not reported as a problem.
        if (!AwaitStatus(step.text, step.count) && !stopping_) {
          NoteProblem("server: status \"" + step.text + "\" #" + std::to_string(step.count) + " never came");
        }
        break;
      case ReplyStep::CLOSE: sendUpTo(body.size()); Finish(s, false); return;
      case ReplyStep::RESET: Finish(s, true); return;
      case ReplyStep::HOLD:
        sendUpTo(body.size());
        if (!peerGone) HoldUntilPeerCloses(s, record);
        Finish(s, false);
        return;
    }
  }
  // A rule that runs out of steps ends as if CLOSE were its last one.
  sendUpTo(body.size());
  Finish(s, false);
}
