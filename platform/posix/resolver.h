// The resolver cache of the Linux stand-in, and the seam through which tests drive it.
#pragma once

#include "platform.h"

// What the cache stands on. A null field keeps the system's own: glibc's lookups, /etc/hosts and
// the steady clock.
struct ResolverSeam {
  hostent* (*byName)(const char* name);
  hostent* (*byAddress)(const void* address, socklen_t length, int type);
  const char* hostsFile;  // a change of this file (inode, size, mtime) empties the cache, seen within a second
  double (*seconds)();
};

// Swaps the seam (nullptr: the system's) and empties the cache.
void SetResolverSeam(const ResolverSeam* seam);
// How long an answer is reused, in seconds.
extern const double RESOLVER_ANSWER_SECONDS;
// How often, at most, the hosts file is looked at for a change, in seconds.
extern const double RESOLVER_HOSTS_CHECK_SECONDS;
