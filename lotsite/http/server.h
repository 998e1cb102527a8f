// The site's network service: worker threads, each with its own poller and catalog connection.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "catalog/site_time.h"

struct ServerOptions {
  std::string dbPath;
  std::string address = "127.0.0.1";
  uint16_t port = 80;  // 0: any free port
  SiteClock clock = SiteClock::Real();
  std::string logPath;        // "" for no request log
  std::string accessLogPath;  // "" for no access log
  int threads = 0;      // 0: one per processor, at most 16
  int requestTimeoutMs = 10000;
  size_t maxRequestLine = 8192;
  size_t maxPendingOutput = 262144;  // per connection: replies not yet read by the client
  size_t maxTotalOutput = 32u << 20; // all connections together (see OutputBudget)
  // The sockets' send buffer (0: the system's, which grows to 4 MB a connection on Linux). What a
  // client that never reads makes us write is this plus maxPendingOutput: with the system's, 200
  // such clients had the Windows build write 800 MB into the system and starve everyone else.
  int sendBufferBytes = 65536;
  int queryBudgetMs = 2000;          // a catalog query running longer is ended with an error page
  // The address space all the workers' mappings of the catalog may take together, each at most
  // MAX_CATALOG_MAPPING (0: SQLite's own default for each). A 32-bit process sets it.
  int64_t catalogMappingBudget = 0;
  static constexpr int64_t MAX_CATALOG_MAPPING = int64_t{64} << 20;
};

class Server {
 public:
  explicit Server(ServerOptions options);
  ~Server();
  Server(const Server&) = delete;
  Server& operator=(const Server&) = delete;

  // Opens the catalog, binds, listens and starts the workers; false with `error` set on failure.
  bool Start(std::string& error);
  // Tells the workers to stop and waits for them; connections are closed.
  void Stop();
  uint16_t port() const;
  std::string address() const;
  // The replies queued for all connections together and not yet handed to the system.
  size_t queuedOutput() const;

  struct Shared;

 private:
  std::unique_ptr<Shared> shared_;
};

// "ADDR:PORT" into its parts; false when it is no IPv4 address and port.
bool ParseListenAddress(const std::string& text, std::string& address, uint16_t& port);
