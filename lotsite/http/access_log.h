// The access log for people: one line a reply in the common log format of web servers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "catalog/site_time.h"

// `peer - - [10/Oct/2000:13:55:36 -0700] "request line" status bytes`: the local wall clock
// `localTime` with its offset from UTC in seconds; quotes, backslashes and control bytes of the
// request line written as \" \\ \xHH; a size of 0 written "-".
std::string AccessLogLine(const std::string& peer, SiteTime localTime, int64_t utcOffset, const std::string& line,
                          int status, size_t bytes);

// The machine's offset of local time from UTC now, in seconds.
int64_t WallClockOffset();
