// Every wire case file in the cases directory, one parameterised test each.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "wire_runner.h"

namespace {

std::vector<std::string> CaseNames() {
  std::vector<std::string> names;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(GAVELRY_WIRE_CASES, error)) {
    if (entry.path().extension() == ".case") names.push_back(entry.path().stem().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

class WireCaseTest : public testing::TestWithParam<std::string> {};

TEST_P(WireCaseTest, Plays) {
  WireCase c;
  std::string problem;
  ASSERT_TRUE(LoadWireCase(std::string(GAVELRY_WIRE_CASES) + "/" + GetParam() + ".case", c, problem)) << problem;
  WireOutcome outcome = RunWireCase(c);
  for (const std::string& failure : outcome.failures) ADD_FAILURE() << GetParam() << ".case " << failure;
  if (!outcome.failures.empty()) std::fprintf(stderr, "%s", outcome.transcript.c_str());
}

std::string TestName(const testing::TestParamInfo<std::string>& info) {
  std::string name = info.param;
  for (char& ch : name)
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(Cases, WireCaseTest, testing::ValuesIn(CaseNames()), TestName);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(WireCaseTest);

}  // namespace
