// The recording front end that engine tests link instead of a GUI.
#include "recording_frontend.h"

#include "frontend.h"

std::vector<FrontEndCall>& RecordedCalls() {
  static std::vector<FrontEndCall> calls;
  return calls;
}

void ClearRecordedCalls() { RecordedCalls().clear(); }

std::vector<std::string> RecordedStatuses() {
  std::vector<std::string> out;
  for (const auto& c : RecordedCalls())
    if (c.kind == FrontEndCall::STATUS) out.push_back(c.text);
  return out;
}

std::vector<std::string> RecordedErrors() {
  std::vector<std::string> out;
  for (const auto& c : RecordedCalls())
    if (c.kind == FrontEndCall::ERROR_BOX) out.push_back(c.text);
  return out;
}

std::vector<int> RecordedResults() {
  std::vector<int> out;
  for (const auto& c : RecordedCalls())
    if (c.kind == FrontEndCall::RESULT) out.push_back(c.index);
  return out;
}

namespace {

std::function<void(const std::string&)>& ErrorBoxAction() {
  static std::function<void(const std::string&)> action;
  return action;
}

std::function<void(const std::string&)>& StatusAction() {
  static std::function<void(const std::string&)> action;
  return action;
}

}  // namespace

void SetErrorBoxAction(std::function<void(const std::string& text)> action) { ErrorBoxAction() = std::move(action); }

void SetStatusAction(std::function<void(const std::string& text)> action) { StatusAction() = std::move(action); }

void ShowStatus(const char* text) {
  RecordedCalls().push_back({FrontEndCall::STATUS, text, -1});
  std::function<void(const std::string&)> action = StatusAction();
  if (action) action(text);
}

void ShowError(const char* text) {
  RecordedCalls().push_back({FrontEndCall::ERROR_BOX, text, -1});
  // A copy: the action may replace the one that is set.
  std::function<void(const std::string&)> action = ErrorBoxAction();
  if (action) action(text);
}
void ResultAdded(int index) { RecordedCalls().push_back({FrontEndCall::RESULT, "", index}); }
