// The four lotsite commands; each takes the arguments after its name and returns the exit status
// (0 done, 1 failed, 2 bad usage).
#pragma once

#include <string>
#include <vector>

using Arguments = std::vector<std::string>;

// The most workers `serve` runs (--threads); a 32-bit Windows program has room for fewer
// (serve_command.cpp says why).
#ifdef _WIN32
#define SERVE_MAX_THREADS 64
#else
#define SERVE_MAX_THREADS 256
#endif

// The catalog `serve` serves when no --db is given: the one in the working folder.
const char DEFAULT_CATALOG[] = "catalog.db";

int RunImport(const Arguments& args);
int RunGenerate(const Arguments& args);
int RunCategories(const Arguments& args);
int RunServe(const Arguments& args);

// Prints the usage of one command ("" for all) to standard output.
void PrintUsage(const std::string& command);
// Reports bad usage on standard error and returns 2.
int UsageError(const std::string& command, const std::string& message);
// Reports a failure on standard error and returns 1.
int Failure(const std::string& message);

// Takes "--name VALUE" pairs and bare words; false with `error` set on an unknown option or a
// missing value. `known` lists the options that take a value.
struct ParsedArguments {
  std::vector<std::pair<std::string, std::string>> options;
  std::vector<std::string> words;
  bool help = false;
  std::string Value(const std::string& name, const std::string& fallback = "") const;
  bool Has(const std::string& name) const;
};
bool ParseArguments(const Arguments& args, const std::vector<std::string>& known, ParsedArguments& parsed,
                    std::string& error);
