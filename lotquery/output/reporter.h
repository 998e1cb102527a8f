// How lotquery answers the engine's three front-end calls: each command plugs in its own reporter.
#pragma once

struct Reporter {
  virtual ~Reporter() = default;
  virtual void Status(const char* text) = 0;
  virtual void Error(const char* text) = 0;
  virtual void Result(int index) = 0;
};

// The reporter that ShowStatus, ShowError and ResultAdded go to; set once by the running command.
void UseReporter(Reporter* reporter);
