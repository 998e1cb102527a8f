// Test harness for lotsite: child processes, loopback sockets, and the engine's reading of pages.
#include "site_harness.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <iterator>

#include "platform.h"
#include "recording_frontend.h"
#include "scrape/item_page.h"
#include "scrape/scanners.h"
#include "scrape/scrape_record.h"

namespace {

// Runs programs as child processes, talks to a served site over loopback sockets and reads pages
// back with the engine's own scanners. RunProgram collects the output of a program that ends,
// while SiteProcess keeps a server running and learns its port from the first lines it prints.
// Client gathers received bytes in a buffer on which the HTTP and one-line helpers build. Failed
// setup is left in the object as port 0, descriptor -1 or an empty address, which callers check.
// CStrings hands out pointers into the given strings, which must stay alive and unchanged until
// the exec.
std::vector<char*> CStrings(std::vector<std::string>& strings) {
  std::vector<char*> out;
  for (std::string& s : strings) out.push_back(&s[0]);
  out.push_back(nullptr);
  return out;
}

// An exit with 3 gives 3; a death by SIGKILL (9) gives 137, the convention shells use.
int DecodeStatus(int raw) { return WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw); }

// The steady clock does not jump when the system time is set, so deadlines computed from it hold.
int64_t NowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

TempDir::TempDir() {
  // mkdtemp writes the chosen name over the X's, so this must be a writable array and not a
  // pointer to a literal.
  char pattern[] = "/tmp/lotsite-test-XXXXXX";
  path_ = mkdtemp(pattern);
}

TempDir::~TempDir() {
  std::string command = "rm -rf '" + path_ + "'";
  if (std::system(command.c_str()) != 0) std::fprintf(stderr, "could not remove %s\n", path_.c_str());
}

HeldPort::HeldPort() : fd_(socket(AF_INET, SOCK_STREAM, 0)) {
  sockaddr_in addr = {};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof addr;
  // The port is still 0 at bind, which lets the kernel pick a free one; getsockname then tells
  // which. address_ is set only if every step succeeded, and held() relies on that.
  if (fd_ >= 0 && bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 && listen(fd_, 1) == 0 &&
      getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &size) == 0) {
    address_ = "127.0.0.1:" + std::to_string(ntohs(addr.sin_port));
  }
}

HeldPort::~HeldPort() {
  if (fd_ >= 0) close(fd_);
}

CommandResult RunProgram(const std::vector<std::string>& argvIn, const std::vector<std::string>& env) {
  // execvp wants pointers to writable characters, so the arguments are copied from the const
  // input.
  std::vector<std::string> argv = argvIn;
  int out[2], err[2];
  CommandResult result;
  // Without pipes nothing is started, and the result keeps its status of -1.
  if (pipe(out) != 0 || pipe(err) != 0) return result;
  pid_t pid = fork();
  if (pid == 0) {
    dup2(out[1], 1);
    dup2(err[1], 2);
    close(out[0]);
    close(err[0]);
    // putenv keeps the pointer it is given, so each entry needs a copy of its own that is not
    // freed before the exec.
    for (const std::string& e : env) putenv(strdup(e.c_str()));
    std::vector<char*> args = CStrings(argv);
    execvp(args[0], args.data());  // a program by its path, or "wine" from PATH
    // Reached only if execvp failed; 127 is the shell's status for a command not found. _exit
    // skips the exit handlers and the unflushed output that the fork copied from the test process.
    _exit(127);
  }
  // While the parent holds a write end open, its reads would never see the end of the output and
  // the loop below would not finish.
  close(out[1]);
  close(err[1]);
  // Both pipes are watched together: a child that fills one while the parent waits on the other
  // would block for good.
  pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
  int open = 2;
  char buffer[65536];
  while (open > 0) {
    if (poll(fds, 2, -1) < 0) break;
    for (int i = 0; i < 2; ++i) {
      // A closed pipe has fd -1, which poll ignores. POLLHUP counts as well, because a child that
      // closes a stream without writing may raise only that, and the read must then find the end.
      if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP))) continue;
      ssize_t got = read(fds[i].fd, buffer, sizeof buffer);
      if (got <= 0) {
        close(fds[i].fd);
        fds[i].fd = -1;
        --open;
      } else {
        (i == 0 ? result.out : result.err).append(buffer, static_cast<size_t>(got));
      }
    }
  }
  int raw = 0;
  waitpid(pid, &raw, 0);
  result.status = DecodeStatus(raw);
  return result;
}

CommandResult RunLotsite(const std::vector<std::string>& args) {
  std::vector<std::string> argv = {LOTSITE_BIN};
  argv.insert(argv.end(), args.begin(), args.end());
  return RunProgram(argv);
}

// An unset variable and an empty one both mean the native build.
std::string WindowsSiteUnderTest() {
  const char* exe = std::getenv("LOTSITE_SERVE_EXE");
  return exe != nullptr ? exe : "";
}

CommandResult RunLotsiteUnderTest(const std::vector<std::string>& args) {
  std::string exe = WindowsSiteUnderTest();
  if (exe.empty()) return RunLotsite(args);
  // The output goes to files, not pipes: the wineserver and the services a first wine starts
  // inherit them and linger seconds after lotsite.exe ends, which a pipe's reader would wait out.
  TempDir dir;
  // The word "sh" fills $0, so the two files become $1 and $2, and after the shift "$@" is the env
  // command with its arguments. exec replaces the shell, so the status collected is that of the
  // command and not of a shell around it.
  std::vector<std::string> argv = {"/bin/sh", "-c", "out=$1 err=$2; shift 2; exec \"$@\" >\"$out\" 2>\"$err\"", "sh",
                                   dir.File("out"), dir.File("err"), "/usr/bin/env", "wine", exe};
  argv.insert(argv.end(), args.begin(), args.end());
  CommandResult result = RunProgram(argv);
  auto read = [](const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  };
  result.out = read(dir.File("out"));
  // What reached the pipe itself, such as the shell's complaint about a failed redirection, is
  // kept after the file's content.
  result.err = read(dir.File("err")) + result.err;
  return result;
}

SiteProcess::SiteProcess(const std::string& db, const std::string& clock, const std::vector<std::string>& extra,
                         int fileLimit, SiteBuild build) {
  // Port 0 lets the server choose a free port, so several can run at once; Launch reads the real
  // one from its output.
  std::vector<std::string> args = {"--db", db, "--listen", "127.0.0.1:0", "--clock", clock};
  args.insert(args.end(), extra.begin(), extra.end());
  Launch(build, "", args, fileLimit);
}

SiteProcess::SiteProcess(SiteBuild build, const std::string& folder, const std::vector<std::string>& args) {
  Launch(build, folder, args, 0);
}

void SiteProcess::Launch(SiteBuild build, const std::string& folder, const std::vector<std::string>& args,
                         int fileLimit) {
  std::vector<std::string> argv = {LOTSITE_BIN, "serve"};
  argv.insert(argv.end(), args.begin(), args.end());
  std::string exe = build == SiteBuild::UNDER_TEST ? WindowsSiteUnderTest() : "";
  underWine_ = !exe.empty();
  // The command becomes: wine, the exe, serve, then the arguments. Stop later needs underWine_ to
  // choose the signal.
  if (underWine_) {
    argv[0] = exe;
    argv.insert(argv.begin(), "wine");
  }
  int out[2];
  if (pipe(out) != 0) return;
  pid_ = fork();
  // Only standard output is captured; standard error stays that of the test. The folder and the
  // descriptor limit are set in the child, so the test process keeps its own. 126 marks a failure
  // of either, apart from the 127 of a failed exec.
  if (pid_ == 0) {
    dup2(out[1], 1);
    close(out[0]);
    if (!folder.empty() && chdir(folder.c_str()) != 0) _exit(126);
    if (fileLimit > 0) {
      rlimit limit = {static_cast<rlim_t>(fileLimit), static_cast<rlim_t>(fileLimit)};
      if (setrlimit(RLIMIT_NOFILE, &limit) != 0) _exit(126);
    }
    std::vector<char*> args = CStrings(argv);
    execvp(args[0], args.data());
    _exit(127);
  }
  close(out[1]);
  // The line for scripts, then the one for people (printed together); lotsite.exe ends them with CR LF.
  char c;
  int lines = 0;
  // Reading byte by byte lets the loop stop right after the second line without waiting for more.
  // It also ends when the child dies, since the parent's write end was closed above.
  while (lines < 2 && read(out[0], &c, 1) == 1) {
    said_ += c;
    if (c == '\n') ++lines;
  }
  close(out[0]);
  const std::string prefix = "listening on 127.0.0.1:";
  if (said_.compare(0, prefix.size(), prefix) != 0 || lines < 2) {
    // Whether it ended, and how, tells a server that refused to start from one that died starting.
    int raw = 0;
    std::string how = "it still runs";
    // WNOHANG asks without waiting, as the server may still be running. If it has ended it is now
    // reaped, and pid_ is reset so that Stop does not signal a number that may belong to another
    // process. Otherwise pid_ stays, and the destructor stops the server.
    if (waitpid(pid_, &raw, WNOHANG) == pid_) {
      how = "it ended with status " + std::to_string(DecodeStatus(raw));
      pid_ = -1;
    }
    ADD_FAILURE() << "lotsite serve did not say where it listens (" << how << "); it said: " << said_;
    return;
  }
  // atoi stops at the first character that is no digit, so a CR before the line feed does no harm.
  port_ = static_cast<uint16_t>(std::atoi(said_.c_str() + prefix.size()));
}

SiteProcess::~SiteProcess() {
  if (pid_ > 0) Stop();
}

double SiteProcess::CpuSeconds() const {
  std::ifstream stat("/proc/" + std::to_string(pid_) + "/stat");
  std::string all((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  // The second field is the program name in parentheses, which may itself contain spaces or a ")",
  // so the search is for the last one. Skipping ") " puts the stream at field 3, where the count
  // below begins.
  size_t close = all.rfind(')');
  if (close == std::string::npos) return -1;
  std::istringstream fields(all.substr(close + 2));
  std::string field;
  long long utime = 0, stime = 0;
  for (int i = 3; i <= 15 && fields >> field; ++i) {  // fields 14 and 15: user and system time
    if (i == 14) utime = std::atoll(field.c_str());
    if (i == 15) stime = std::atoll(field.c_str());
  }
  // The fields count clock ticks: 250 ticks at 100 a second are 2.5 seconds.
  return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// Waits without a time limit for the server to end. Later calls return -1, so a test may stop the
// server itself before the destructor runs.
int SiteProcess::Stop() {
  if (pid_ <= 0) return -1;
  kill(pid_, underWine_ ? SIGINT : SIGTERM);
  int raw = 0;
  waitpid(pid_, &raw, 0);
  pid_ = -1;
  return DecodeStatus(raw);
}

Client::Client(uint16_t port, int receiveBuffer) {
  fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  // The size must be set before connecting, because TCP settles the window scaling in the
  // handshake.
  if (fd_ >= 0 && receiveBuffer > 0) setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
  sockaddr_in addr = {};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(port);
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (fd_ >= 0 && connect(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    close(fd_);
    fd_ = -1;
  }
}

Client::~Client() {
  if (fd_ >= 0) close(fd_);
}

bool Client::Send(const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    // send may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a connection closed
    // by the server into an error return, where SIGPIPE would kill the test program.
    ssize_t sent = send(fd_, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
    if (sent <= 0) return false;
    done += static_cast<size_t>(sent);
  }
  return true;
}

bool Client::ReadSome(int timeoutMs) {
  pollfd p = {fd_, POLLIN, 0};
  if (poll(&p, 1, timeoutMs) <= 0) return false;
  char buffer[65536];
  ssize_t got = recv(fd_, buffer, sizeof buffer, 0);
  // A receive error counts as the close too. A timeout returns false above without setting eof_,
  // which is how callers tell the two apart.
  if (got <= 0) {
    eof_ = true;
    return false;
  }
  pending_.append(buffer, static_cast<size_t>(got));
  return true;
}

// The time limit covers the whole read, not each piece. On a timeout the bytes received so far are
// still returned, including any left over from an earlier call.
std::string Client::ReadToClose(int timeoutMs, bool* closed) {
  int64_t end = NowMs() + timeoutMs;
  while (!eof_ && NowMs() < end) ReadSome(static_cast<int>(end - NowMs()));
  if (closed != nullptr) *closed = eof_;
  std::string all;
  all.swap(pending_);
  return all;
}

std::string Client::ReadHttpReply(int timeoutMs) {
  int64_t end = NowMs() + timeoutMs;
  for (;;) {
    size_t headEnd = pending_.find("\r\n\r\n");
    if (headEnd != std::string::npos) {
      std::string head = pending_.substr(0, headEnd);
      size_t at = head.find("Content-Length: ");
      // 16 is the length of "Content-Length: ". Without that header the reply is taken to end at
      // the blank line.
      size_t length = at == std::string::npos ? 0 : std::strtoul(head.c_str() + at + 16, nullptr, 10);
      // A 100-byte head with a length of 50 needs 154 bytes, the 4 being the blank line. Bytes
      // beyond that stay in pending_ as the start of the next reply on the same connection.
      if (pending_.size() >= headEnd + 4 + length) {
        std::string reply = pending_.substr(0, headEnd + 4 + length);
        pending_.erase(0, reply.size());
        return reply;
      }
    }
    if (eof_ || NowMs() >= end) return "";
    ReadSome(static_cast<int>(end - NowMs()));
  }
}

std::string HttpGet(uint16_t port, const std::string& target) {
  Client client(port);
  EXPECT_TRUE(client.connected());
  client.Send("GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
  return client.ReadHttpReply(5000);
}

int HttpStatus(const std::string& reply) {
  // The status follows the nine characters of "HTTP/1.1 ", so its three digits need at least 12.
  if (reply.compare(0, 5, "HTTP/") != 0 || reply.size() < 12) return 0;
  return std::atoi(reply.c_str() + 9);
}

std::string OneLineRequest(uint16_t port, const std::string& line) {
  Client client(port);
  EXPECT_TRUE(client.connected());
  client.Send(line + "\n");
  bool closed = false;
  std::string reply = client.ReadToClose(5000, &closed);
  // The reply has no length to check here, so only the server's close shows that it is complete.
  EXPECT_TRUE(closed) << "no close after " << line;
  return reply;
}

std::string HttpBody(const std::string& reply) {
  size_t headEnd = reply.find("\r\n\r\n");
  return headEnd == std::string::npos ? "" : reply.substr(headEnd + 4);
}

ItemReadBack ReadItemPage(const std::string& fullPage) {
  std::string page = fullPage.substr(0, 6000);  // the client may stop reading there
  LoadItemPageCommand(scrapeRecord, page.c_str());
  // The record and the recorded calls are shared by all reads, so both are cleared before the
  // command runs; otherwise a value or an error from an earlier page could pass for this one's.
  ClearScrapeRecord(scrapeRecord);
  ClearRecordedCalls();
  RunScrapeCommand(scrapeRecord);
  ItemReadBack r;
  r.unknownCommand = !RecordedErrors().empty();
  char* title = scrapeRecord.strings[ITEM_TITLE_SLOT];
  r.title = title != nullptr ? title : "";
  // The title was copied above, so its memory can be released. The slot is set to null so that no
  // later use of the shared record meets the freed pointer.
  if (title != nullptr) GlobalFree(title);
  scrapeRecord.strings[ITEM_TITLE_SLOT] = nullptr;
  r.price = scrapeRecord.floats[ITEM_PRICE_SLOT];
  r.bids = scrapeRecord.integers[ITEM_BIDS_SLOT];
  r.minutes = scrapeRecord.integers[ITEM_MINUTES_SLOT];
  r.endDate = scrapeRecord.integers[ITEM_END_DATE_SLOT];
  r.feedback = scrapeRecord.integers[ITEM_FEEDBACK_SLOT];
  return r;
}

std::vector<int64_t> HarvestItemNumbers(const std::string& page) {
  std::vector<int64_t> numbers;
  // The find and the read share this cursor: each find has to move it on to the number, or the
  // loop would meet the same token again.
  int32_t cursor = 0;
  int32_t end = static_cast<int32_t>(page.size());
  std::string text = page;  // ReadInteger wants a NUL-terminated text
  while (FindTokenInBuffer("Item&item=", text.c_str(), cursor, end)) numbers.push_back(ReadInteger(text.c_str(), cursor));
  return numbers;
}

// An unreadable file fails the test but its path is still returned, so all the missing files are
// reported in one run and the list always has 30 entries.
std::vector<std::string> AuctionFiles2001() {
  std::vector<std::string> files;
  for (int i = 0; i < 30; ++i) {
    std::string file = std::string(GAVELRY_SHARED_DATA) + "/auctions-2001/items-" + std::to_string(i) + ".xml.gz";
    // The tests of the real data must not pass without it.
    if (access(file.c_str(), R_OK) != 0)
      ADD_FAILURE() << "the 2001 auction data is missing: cannot read " << file << " (" << std::strerror(errno)
                    << "); it is expected in ../shared/data/auctions-2001 beside the tree, or set GAVELRY_SHARED_DATA";
    files.push_back(file);
  }
  return files;
}
