// Host lookups with a resolver cache, as Winsock answers them on Windows. glibc opens and reads
// /etc/hosts on every call, which costs a quarter of the item phase's speed when every item
// connection looks its host up anew. An answer is reused for a few seconds while /etc/hosts is
// unchanged, and dropped as soon as a connect to one of its addresses fails.
#include "posix/resolver.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

const double RESOLVER_ANSWER_SECONDS = 5.0;
const double RESOLVER_HOSTS_CHECK_SECONDS = 1.0;

namespace {

const char SYSTEM_HOSTS_FILE[] = "/etc/hosts";

double SteadySeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The names in parentheses are the C library's own, not the cached ones of win_api.h.
hostent* SystemByName(const char* name) { return (::gethostbyname)(name); }
hostent* SystemByAddress(const void* address, socklen_t length, int type) {
  return (::gethostbyaddr)(address, length, type);
}

// A host entry held by value: the system's entry lives only until its next lookup.
struct Answer {
  std::string key;  // "n" + name, or "a" + type + the address bytes
  std::string name;
  std::vector<std::string> aliases;
  int type = 0;
  int length = 0;
  std::vector<std::string> addresses;  // each `length` bytes
  double expires = 0;
  unsigned long serial = 0;  // which answer this is (from 1), so that one already shown is not copied again
};

// What identifies one version of the hosts file; a file that is absent has a stamp too.
struct FileStamp {
  bool exists = false;
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  long long mtimeSeconds = 0;
  long mtimeNanoseconds = 0;

  bool operator==(const FileStamp& o) const {
    return exists == o.exists && device == o.device && inode == o.inode && size == o.size &&
           mtimeSeconds == o.mtimeSeconds && mtimeNanoseconds == o.mtimeNanoseconds;
  }
};

std::mutex cacheMutex;
ResolverSeam seam = {SystemByName, SystemByAddress, SYSTEM_HOSTS_FILE, SteadySeconds};
std::vector<Answer> answers;
FileStamp hostsStamp;
bool stamped = false;
double hostsCheckedAt = 0;

unsigned long answersMade = 0;

// The entry handed out: valid until the next lookup, as Winsock's is.
Answer shown;
std::vector<char*> shownAliases;
std::vector<char*> shownAddresses;
hostent shownEntry;

FileStamp StampOf(const struct stat& st) {
  FileStamp s;
  s.exists = true;
  s.device = st.st_dev;
  s.inode = st.st_ino;
  s.size = st.st_size;
  s.mtimeSeconds = static_cast<long long>(st.st_mtim.tv_sec);
  s.mtimeNanoseconds = st.st_mtim.tv_nsec;
  return s;
}

// The hosts file is kept open, so that each lookup can look at it with an fstat instead of a walk
// of its path: an edit in place changes its size or time, and a replacement or removal leaves the
// open file without a name (no links). Only while there is no file is the path looked at again.
int hostsFile = -1;

FileStamp CurrentHostsStamp() {
  struct stat st;
  if (hostsFile >= 0 && fstat(hostsFile, &st) == 0 && st.st_nlink > 0) return StampOf(st);
  if (hostsFile >= 0) close(hostsFile);
  hostsFile = open(seam.hostsFile, O_RDONLY | O_CLOEXEC);
  if (hostsFile < 0 || fstat(hostsFile, &st) != 0) return FileStamp{};
  return StampOf(st);
}

// Empties the cache when the hosts file is not the one the answers were read under. Like the
// Windows resolver, which reloads its hosts file when told of a change, not on every lookup, the
// file is looked at once a second at most: an edit is seen within that second.
void CheckHostsFile(double now) {
  if (stamped && now >= hostsCheckedAt && now - hostsCheckedAt < RESOLVER_HOSTS_CHECK_SECONDS) return;
  FileStamp current = CurrentHostsStamp();
  if (!stamped || !(current == hostsStamp)) answers.clear();
  hostsStamp = current;
  stamped = true;
  hostsCheckedAt = now;
}

Answer Copy(const std::string& key, const hostent& e, double expires) {
  Answer a;
  a.key = key;
  a.name = e.h_name ? e.h_name : "";
  for (char** p = e.h_aliases; p && *p; ++p) a.aliases.emplace_back(*p);
  a.type = e.h_addrtype;
  a.length = e.h_length;
  for (char** p = e.h_addr_list; p && *p; ++p) a.addresses.emplace_back(*p, static_cast<size_t>(e.h_length));
  a.expires = expires;
  a.serial = ++answersMade;
  return a;
}

hostent* Show(const Answer& a) {
  // The same answer again: the entry handed out last time already holds it.
  if (shown.serial == a.serial) return &shownEntry;
  shown = a;
  shownAliases.clear();
  for (std::string& s : shown.aliases) shownAliases.push_back(&s[0]);
  shownAliases.push_back(nullptr);
  shownAddresses.clear();
  for (std::string& s : shown.addresses) shownAddresses.push_back(&s[0]);
  shownAddresses.push_back(nullptr);
  shownEntry.h_name = &shown.name[0];
  shownEntry.h_aliases = shownAliases.data();
  shownEntry.h_addrtype = shown.type;
  shownEntry.h_length = shown.length;
  shownEntry.h_addr_list = shownAddresses.data();
  return &shownEntry;
}

// The cached answer for key, or a fresh one from ask(); failures are not kept.
template <typename Ask>
hostent* LookUp(const std::string& key, Ask ask) {
  std::lock_guard<std::mutex> lock(cacheMutex);
  double now = seam.seconds();
  CheckHostsFile(now);
  for (size_t i = 0; i < answers.size(); ++i) {
    if (answers[i].key != key) continue;
    if (now < answers[i].expires) return Show(answers[i]);
    answers.erase(answers.begin() + static_cast<long>(i));
    break;
  }
  hostent* e = ask();
  if (!e) return nullptr;
  answers.push_back(Copy(key, *e, now + RESOLVER_ANSWER_SECONDS));
  return Show(answers.back());
}

bool Holds(const Answer& a, const void* address, size_t length) {
  for (const std::string& s : a.addresses) {
    if (s.size() == length && std::memcmp(s.data(), address, length) == 0) return true;
  }
  return false;
}

}  // namespace

hostent* PosixGetHostByName(const char* name) {
  if (!name) return nullptr;
  return LookUp(std::string("n") + name, [name] { return seam.byName(name); });
}

hostent* PosixGetHostByAddr(const void* address, socklen_t length, int type) {
  if (!address) return nullptr;
  std::string key = "a" + std::to_string(type) + ":";
  key.append(static_cast<const char*>(address), length);
  return LookUp(key, [=] { return seam.byAddress(address, length, type); });
}

int PosixConnect(int s, const sockaddr* address, socklen_t length) {
  int result = (::connect)(s, address, length);
  if (result != 0 && address && address->sa_family == AF_INET && length >= sizeof(sockaddr_in)) {
    // An address that does not take connections is not offered again from the cache.
    const in_addr& failed = reinterpret_cast<const sockaddr_in*>(address)->sin_addr;
    std::lock_guard<std::mutex> lock(cacheMutex);
    for (auto it = answers.begin(); it != answers.end();) {
      it = Holds(*it, &failed, sizeof failed) ? answers.erase(it) : it + 1;
    }
  }
  return result;
}

void SetResolverSeam(const ResolverSeam* replacement) {
  std::lock_guard<std::mutex> lock(cacheMutex);
  ResolverSeam s = replacement ? *replacement : ResolverSeam{};
  seam.byName = s.byName ? s.byName : SystemByName;
  seam.byAddress = s.byAddress ? s.byAddress : SystemByAddress;
  seam.hostsFile = s.hostsFile ? s.hostsFile : SYSTEM_HOSTS_FILE;
  seam.seconds = s.seconds ? s.seconds : SteadySeconds;
  answers.clear();
  stamped = false;
  if (hostsFile >= 0) close(hostsFile);
  hostsFile = -1;
}
