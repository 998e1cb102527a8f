// The resolver cache of the Linux stand-in: answers reused for a few seconds while the hosts
// file is unchanged, dropped when a connect to them fails; and the engine's use of it.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "platform.h"
#include "posix/resolver.h"
#include "recording_frontend.h"
#include "search/connection.h"
#include "search/program_traits.h"
#include "search/run_state.h"
#include "wire_socket.h"

namespace {

// A lookup of our own: counts its calls and answers with one address (or none).
int lookups = 0;
bool answerLookups = true;
unsigned char answerAddress[4] = {127, 0, 0, 1};
char answerName[] = "item.example";
char* answerAddresses[] = {reinterpret_cast<char*>(answerAddress), nullptr};
char* noAliases[] = {nullptr};
hostent answer = {answerName, noAliases, AF_INET, 4, answerAddresses};

hostent* CountingByName(const char*) {
  ++lookups;
  return answerLookups ? &answer : nullptr;
}
hostent* CountingByAddress(const void*, socklen_t, int) {
  ++lookups;
  return answerLookups ? &answer : nullptr;
}
hostent* NoReverseName(const void*, socklen_t, int) {
  ++lookups;
  return nullptr;
}

double clockSeconds = 1000;
double FakeClock() { return clockSeconds; }

std::string hostsPath;

void WriteHosts(const char* text) {
  FILE* f = std::fopen(hostsPath.c_str(), "w");
  ASSERT_NE(f, nullptr);
  std::fputs(text, f);
  std::fclose(f);
}

class Resolver : public ::testing::Test {
 protected:
  void SetUp() override {
    char dir[] = "/tmp/gavelry-resolver-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    directory = dir;
    hostsPath = directory + "/hosts";
    WriteHosts("127.0.0.1 item.example\n");
    lookups = 0;
    answerLookups = true;
    clockSeconds = 1000;
    answerAddress[3] = 1;
    ResolverSeam seam = {CountingByName, CountingByAddress, hostsPath.c_str(), FakeClock};
    SetResolverSeam(&seam);
  }
  void TearDown() override {
    SetResolverSeam(nullptr);
    std::remove(hostsPath.c_str());
    std::remove((hostsPath + ".new").c_str());
    rmdir(directory.c_str());
  }
  std::string directory;
};

TEST_F(Resolver, AnswerIsReusedForAFewSecondsOnly) {
  hostent* e = gethostbyname("item.example");
  ASSERT_NE(e, nullptr);
  EXPECT_STREQ(e->h_name, "item.example");
  ASSERT_NE(e->h_addr_list[0], nullptr);
  EXPECT_EQ(std::memcmp(e->h_addr_list[0], answerAddress, 4), 0);
  EXPECT_EQ(e->h_addr_list[1], nullptr);

  clockSeconds += RESOLVER_ANSWER_SECONDS - 0.5;
  ASSERT_NE(gethostbyname("item.example"), nullptr);
  EXPECT_EQ(lookups, 1);
  clockSeconds += 1;  // past the answer's time
  ASSERT_NE(gethostbyname("item.example"), nullptr);
  EXPECT_EQ(lookups, 2);
  // Another name, and the reverse lookup of an address, are answers of their own.
  ASSERT_NE(gethostbyname("search.example"), nullptr);
  unsigned char address[4] = {127, 0, 0, 1};
  ASSERT_NE(gethostbyaddr(address, 4, AF_INET), nullptr);
  ASSERT_NE(gethostbyaddr(address, 4, AF_INET), nullptr);
  EXPECT_EQ(lookups, 4);
}

TEST_F(Resolver, CachedAnswerIsACopyOfTheSystemsEntry) {
  ASSERT_NE(gethostbyname("item.example"), nullptr);
  answerAddress[3] = 9;  // the system's static entry is overwritten by its next lookup
  hostent* e = gethostbyname("item.example");
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(static_cast<unsigned char>(e->h_addr_list[0][3]), 1);
  EXPECT_EQ(lookups, 1);
}

TEST_F(Resolver, FailedLookupIsNotKept) {
  answerLookups = false;
  EXPECT_EQ(gethostbyname("item.example"), nullptr);
  answerLookups = true;
  EXPECT_NE(gethostbyname("item.example"), nullptr);
  EXPECT_EQ(lookups, 2);
}

TEST_F(Resolver, AnyChangeOfTheHostsFileEmptiesTheCache) {
  const struct {
    const char* change;
    void (*apply)();
  } cases[] = {
      {"rewritten with another size", [] { WriteHosts("127.0.0.2 item.example\n"); }},
      {"same size, new time",
       [] {
         WriteHosts("127.0.0.3 item.example\n");
         struct stat st;
         ASSERT_EQ(stat(hostsPath.c_str(), &st), 0);
         timespec times[2] = {st.st_atim, st.st_mtim};
         times[1].tv_sec += 10;
         ASSERT_EQ(utimensat(AT_FDCWD, hostsPath.c_str(), times, 0), 0);
       }},
      {"replaced by another file",
       [] {
         struct stat st;
         ASSERT_EQ(stat(hostsPath.c_str(), &st), 0);
         std::string other = hostsPath + ".new";
         FILE* f = std::fopen(other.c_str(), "w");
         ASSERT_NE(f, nullptr);
         std::fputs("127.0.0.3 item.example\n", f);  // same size
         std::fclose(f);
         timespec times[2] = {st.st_atim, st.st_mtim};  // same time
         ASSERT_EQ(utimensat(AT_FDCWD, other.c_str(), times, 0), 0);
         ASSERT_EQ(std::rename(other.c_str(), hostsPath.c_str()), 0);
       }},
      {"removed", [] { ASSERT_EQ(std::remove(hostsPath.c_str()), 0); }},
      {"back again", [] { WriteHosts("127.0.0.1 item.example\n"); }},
  };
  ASSERT_NE(gethostbyname("item.example"), nullptr);
  int expected = 1;
  for (const auto& c : cases) {
    ASSERT_NE(gethostbyname("item.example"), nullptr);
    EXPECT_EQ(lookups, expected) << "before: " << c.change;
    c.apply();
    // The file is looked at once a second at most: within the second the answer stands, after
    // it the change is seen.
    clockSeconds += RESOLVER_HOSTS_CHECK_SECONDS / 2;
    ASSERT_NE(gethostbyname("item.example"), nullptr);
    EXPECT_EQ(lookups, expected) << "within the second: " << c.change;
    clockSeconds += RESOLVER_HOSTS_CHECK_SECONDS / 2;
    ASSERT_NE(gethostbyname("item.example"), nullptr);
    EXPECT_EQ(lookups, ++expected) << c.change;
  }
}

TEST_F(Resolver, FailedConnectDropsTheAnswersThatHoldItsAddress) {
  int refusedPort = 0;
  WireSocket bound = ListenOnLoopback(refusedPort, false);  // bound, not listening: refused
  ASSERT_NE(bound, NO_WIRE_SOCKET);
  ASSERT_NE(gethostbyname("item.example"), nullptr);  // 127.0.0.1
  answerAddress[3] = 2;
  ASSERT_NE(gethostbyname("other.example"), nullptr);  // 127.0.0.2
  EXPECT_EQ(lookups, 2);

  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(static_cast<unsigned short>(refusedPort));
  to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  int s = socket(AF_INET, SOCK_STREAM, 0);
  EXPECT_NE(connect(s, reinterpret_cast<sockaddr*>(&to), sizeof to), 0);
  close(s);

  answerAddress[3] = 1;
  ASSERT_NE(gethostbyname("item.example"), nullptr);
  EXPECT_EQ(lookups, 3);  // looked up again
  ASSERT_NE(gethostbyname("other.example"), nullptr);
  EXPECT_EQ(lookups, 3);  // still cached
  CloseWireSocket(bound);
}

// The engine: a dotted address without a reverse name is connected to as it stands.
TEST_F(Resolver, EngineConnectsToADottedAddressWithoutReverseName) {
  ResolverSeam seam = {CountingByName, NoReverseName, hostsPath.c_str(), FakeClock};
  SetResolverSeam(&seam);
  ASSERT_TRUE(StartWireSockets());
  int port = 0;
  WireSocket listener = ListenOnLoopback(port, true);
  ASSERT_NE(listener, NO_WIRE_SOCKET);
  UseProgramTraits(PROGRAM_LOTSCOPE);
  ClearRecordedCalls();
  EXPECT_EQ(OpenConnection("127.0.0.1", port), 1);
  EXPECT_TRUE(searchRun.connected);
  EXPECT_TRUE(RecordedErrors().empty());
  EXPECT_EQ(lookups, 1);  // the reverse lookup was asked, and failed
  CloseConnection();
  // A name that does not resolve is still reported as before.
  answerLookups = false;
  EXPECT_EQ(OpenConnection("nowhere.example", port), 0);
  ASSERT_EQ(RecordedErrors().size(), 1u);
  EXPECT_EQ(RecordedErrors()[0], "COULD NOT RESOLVE HOST..TRY AGAIN LATER");
  CloseWireSocket(listener);
}

}  // namespace
