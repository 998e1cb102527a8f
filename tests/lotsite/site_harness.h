// Test harness for lotsite: temporary catalogs, the lotsite binary as a child process, raw
// requests over loopback, and reading an item page back through the engine's item page command.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

// A directory under /tmp, removed with its content at the end.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  const std::string& path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// A loopback port that another program listens on, held until the end: for the taken-port cases.
class HeldPort {
 public:
  HeldPort();
  ~HeldPort();
  HeldPort(const HeldPort&) = delete;
  HeldPort& operator=(const HeldPort&) = delete;
  bool held() const { return !address_.empty(); }
  const std::string& address() const { return address_; }  // "127.0.0.1:PORT"

 private:
  int fd_ = -1;
  std::string address_;
};

struct CommandResult {
  int status = -1;  // exit status, or 128 + signal
  std::string out;  // standard output
  std::string err;  // standard error
};

// Runs a program with its arguments (extra "NAME=value" environment entries optional).
CommandResult RunProgram(const std::vector<std::string>& argv, const std::vector<std::string>& env = {});

// `lotsite ARGS...`
CommandResult RunLotsite(const std::vector<std::string>& args);

// Which lotsite serves: the build under test is the native one, unless LOTSITE_SERVE_EXE names a
// Windows lotsite.exe, which then runs under Wine (WINEPREFIX and the rest from the environment).
enum class SiteBuild { UNDER_TEST, NATIVE };
// The lotsite.exe the site tests serve with, or "" for the native build.
std::string WindowsSiteUnderTest();
// `lotsite ARGS...` of the build under test: lotsite.exe under Wine when LOTSITE_SERVE_EXE names it.
CommandResult RunLotsiteUnderTest(const std::vector<std::string>& args);

// `lotsite serve` as a child process on 127.0.0.1, a free port.
class SiteProcess {
 public:
  // Starts the server; fails the current test (and leaves port() 0) when it does not come up.
  // `fileLimit` > 0 sets the server's limit of open descriptors (ulimit -n).
  SiteProcess(const std::string& db, const std::string& clock, const std::vector<std::string>& extra = {},
              int fileLimit = 0, SiteBuild build = SiteBuild::UNDER_TEST);
  // `lotsite serve ARGS` (nothing added) started in `folder`.
  SiteProcess(SiteBuild build, const std::string& folder, const std::vector<std::string>& args);
  ~SiteProcess();
  uint16_t port() const { return port_; }
  pid_t pid() const { return pid_; }
  // Processor time the server has used so far, in seconds.
  double CpuSeconds() const;
  std::string hostPort() const { return "127.0.0.1:" + std::to_string(port_); }
  // What it printed once ready: the "listening on" line and the line for people.
  const std::string& said() const { return said_; }
  // SIGTERM (under Wine SIGINT, which Wine hands to the program as Ctrl-C) and wait; returns the
  // exit status (or 128 + signal).
  int Stop();

 private:
  void Launch(SiteBuild build, const std::string& folder, const std::vector<std::string>& args, int fileLimit);

  pid_t pid_ = -1;
  uint16_t port_ = 0;
  bool underWine_ = false;
  std::string said_;
};

// A connected loopback socket, closed at the end.
class Client {
 public:
  // `receiveBuffer` > 0 sets the socket's receive buffer (SO_RCVBUF) before it connects.
  explicit Client(uint16_t port, int receiveBuffer = 0);
  ~Client();
  bool connected() const { return fd_ >= 0; }
  bool Send(const std::string& bytes);
  // Reads until the server closes (or `timeoutMs` passes); `closed` tells which.
  std::string ReadToClose(int timeoutMs, bool* closed = nullptr);
  // Reads what has come within `timeoutMs` (at most one read); false on the close or a timeout.
  bool ReadSome(int timeoutMs);
  // Reads one HTTP reply (headers and Content-Length body); "" on a close or timeout first.
  std::string ReadHttpReply(int timeoutMs);
  int fd() const { return fd_; }

 private:
  int fd_ = -1;
  std::string pending_;
  bool eof_ = false;
};

// Sends an HTTP/1.1 GET (with Host, then the close) and reads the reply.
std::string HttpGet(uint16_t port, const std::string& target);
// The status of an HTTP reply ("HTTP/1.1 404 ..." gives 404; 0 if it is none).
int HttpStatus(const std::string& reply);

// Sends one line and reads the reply to the close.
std::string OneLineRequest(uint16_t port, const std::string& line);
// The body of an HTTP reply ("" if it is none).
std::string HttpBody(const std::string& reply);

// What the engine's item page command reads from a page (cut to the client's 6000 bytes).
struct ItemReadBack {
  std::string title;
  double price = 0;
  int32_t bids = 0;
  int32_t minutes = 0;
  int32_t endDate = 0;
  int32_t feedback = 0;
  bool unknownCommand = false;  // the interpreter showed an error box
};
ItemReadBack ReadItemPage(const std::string& page);

// The item numbers after every "Item&item=", as the harvests collect them.
std::vector<int64_t> HarvestItemNumbers(const std::string& page);

// Paths of the real 2001 auction files.
std::vector<std::string> AuctionFiles2001();
const char* const CLOCK_2001 = "2001-12-20 00:00:01";
