// From a request target to a page: the site's addresses and their parameters.
#pragma once

#include <map>
#include <string>

#include "pages/pages.h"

// Query parameters, percent-decoded ("+" is a blank); a parameter without "=" has the value "".
std::map<std::string, std::string> ParseQuery(const std::string& query);
std::string PercentDecode(const std::string& text);

// The keyword query that a results.html parameter set asks for.
KeywordQuery KeywordQueryFrom(const std::map<std::string, std::string>& parameters);

// The page for a request target ("/path?query"; an absolute "http://host/path" is also taken).
Page Route(PageContext& context, const std::string& target);
