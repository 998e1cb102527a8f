// Every wire case file in the cases directory, one parameterised test each.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "wire_runner.h"

namespace {

// Makes one test of each .case file in the case folder. CaseNames lists the folder both for the
// test parameters and for the folder test, and leaves a read error in folderError, which that test
// reports; each WireCaseTest then loads its file, runs it and reports the failures.
std::error_code folderError;

std::vector<std::string> CaseNames() {
  std::vector<std::string> names;
  // With an error_code the constructor does not throw on an unreadable folder; the loop simply
  // finds nothing.
  for (const auto& entry : std::filesystem::directory_iterator(GAVELRY_WIRE_CASES, folderError)) {
    if (entry.path().extension() == ".case") names.push_back(entry.path().stem().string());
  }
  // Directory order is unspecified; sorting keeps the test order stable.
  std::sort(names.begin(), names.end());
  return names;
}

// Without this, a folder that cannot be read would leave no case to fail.
TEST(WireCases, TheCaseFolderIsReadAndHoldsCases) {
  std::vector<std::string> names = CaseNames();
  ASSERT_FALSE(folderError) << "cannot read the wire case folder " << GAVELRY_WIRE_CASES << ": " << folderError.message();
  EXPECT_FALSE(names.empty()) << "the wire case folder " << GAVELRY_WIRE_CASES
                              << " holds no .case file; it is expected to hold the engine's wire cases";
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

// GoogleTest wants unique names of letters, digits and underscores, so "a-b" and "a_b" would
// clash.
std::string TestName(const testing::TestParamInfo<std::string>& info) {
  std::string name = info.param;
  for (char& ch : name)
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(Cases, WireCaseTest, testing::ValuesIn(CaseNames()), TestName);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(WireCaseTest);

}  // namespace
