// A front end for tests: it records every ShowStatus, ShowError and ResultAdded call in order.
#pragma once

#include <functional>
#include <string>
#include <vector>

struct FrontEndCall {
  enum Kind { STATUS, ERROR_BOX, RESULT } kind;
  std::string text;  // status or error text
  int index;         // result index
};

std::vector<FrontEndCall>& RecordedCalls();
void ClearRecordedCalls();
std::vector<std::string> RecordedStatuses();
std::vector<std::string> RecordedErrors();
std::vector<int> RecordedResults();
// Runs inside every ShowError after it was recorded, before it returns: what a user does while a
// modal box is shown (an empty function: nothing).
void SetErrorBoxAction(std::function<void(const std::string& text)> action);
// Runs inside every ShowStatus after it was recorded, before it returns (an empty function: nothing).
void SetStatusAction(std::function<void(const std::string& text)> action);
