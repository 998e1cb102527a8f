// The GUI driver's script lines: words split at blanks, "quoted" words with escapes, ${NAME}
// taken from the environment, # comments. Portable, so that the native tests check it.
#pragma once

#include <string>
#include <vector>

// Splits one line into words. A word in double quotes may hold blanks and the escapes \", \\,
// \n \r \t \xHH; ${NAME} is replaced by the environment variable NAME anywhere in a word (an
// unset variable is an error). A line whose first word starts with # is empty.
bool SplitCommandLine(const std::string& line, std::vector<std::string>& words, std::string& problem);
// A text with control characters, quotes and backslashes written as escapes, for messages.
std::string Escape(const std::string& text);
