// wire_serve CASEFILE: plays a wire case's serve rules on a loopback port for a program outside
// the test binary (lotquery). Prints "listening on 127.0.0.1:PORT", then each request as it is
// received, escaped, one a line (so that a script can wait for one); exits when standard input
// closes.
#include <cstdio>
#include <iostream>
#include <string>

#include "wire_case.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: wire_serve CASEFILE\n");
    return 2;
  }
  WireCase wireCase;
  std::string problem;
  if (!LoadWireCase(argv[1], wireCase, problem)) {
    std::fprintf(stderr, "wire_serve: %s\n", problem.c_str());
    return 1;
  }
  ScriptServer server;
  server.onRequest = [](const std::string& bytes) {
    std::printf("%s\n", Escape(bytes).c_str());
    std::fflush(stdout);
  };
  if (!server.Start(wireCase.rules)) {
    std::fprintf(stderr, "wire_serve: cannot listen\n");
    return 1;
  }
  std::printf("listening on 127.0.0.1:%d\n", server.Port());
  std::fflush(stdout);
  std::string ignored;
  while (std::getline(std::cin, ignored)) {
  }
  server.Barrier(2000);
  for (const std::string& p : server.Problems()) std::fprintf(stderr, "wire_serve: %s\n", p.c_str());
  std::fflush(stdout);
  server.Stop();
  return 0;
}
