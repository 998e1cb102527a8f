// The record dump (exact output), the whole-file loader and FileSize.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#else
#include <unistd.h>
#endif

#include "scrape/record_dump.h"
#include "scrape/scrape_record.h"

namespace {

const std::string kRule = "------------------------------------------------------\n";

// Standard output as the dump writes it, byte for byte (no line-end translation on Windows).
template <typename F>
std::string CapturedStdout(F body) {
  std::fflush(stdout);
#ifdef _WIN32
  int oldMode = _setmode(_fileno(stdout), _O_BINARY);
#endif
  testing::internal::CaptureStdout();
  body();
  std::fflush(stdout);
  std::string out = testing::internal::GetCapturedStdout();
#ifdef _WIN32
  _setmode(_fileno(stdout), oldMode);
#endif
  return out;
}

std::string FixturePath(const char* name) { return std::string(GAVELRY_TEST_DATA) + "/" + name; }

long FixtureSize(const char* name) {
  std::ifstream in(FixturePath(name), std::ios::binary | std::ios::ate);
  return static_cast<long>(in.tellg());
}

TEST(DumpScrapeRecord, CountZeroPrintsLengthsAndHeadingsOnly) {
  ScrapeRecord r;
  std::memset(&r, 0, sizeof r);
  r.text = "0123456789";
  r.command = "SC<";
  std::string out = CapturedStdout([&] { DumpScrapeRecord(r, 0); });
  EXPECT_EQ(out, kRule + "Data Length:10\nCommand Length:3\n" + kRule + "Input Strings:\n" + kRule +
                     "Output Strings:\n" + kRule + "Integer:\n" + kRule + "Floats:\n");
}

TEST(DumpScrapeRecord, ValuesOfEachTable) {
  ScrapeRecord r;
  std::memset(&r, 0, sizeof r);
  char bold[] = "<b>", title[] = "Blue vase", third[] = "x";
  r.text = "";
  r.command = "SC<SFSs0ISs0DSSZSSSI";
  r.strings[0] = bold;                       // input 1 holds no string
  r.strings[2] = third;
  r.strings[SCRAPE_OUTPUT_BASE] = title;     // output 1 holds no string
  r.strings[SCRAPE_OUTPUT_BASE + 2] = third;
  r.strings[3] = title;                      // past the count: not printed
  r.integers[0] = 12;
  r.integers[1] = -3180;
  r.integers[2] = INT32_MIN;
  r.floats[0] = 1234.5;
  r.floats[1] = -0.25;
  r.floats[2] = 1e13;
  r.integers[3] = 4;
  std::string out = CapturedStdout([&] { DumpScrapeRecord(r, 3); });
  EXPECT_EQ(out, kRule + "Data Length:0\nCommand Length:20\n" +
                     kRule + "Input Strings:\n0) <b>\n1) (null)\n2) x\n" +
                     kRule + "Output Strings:\n0) Blue vase\n1) (null)\n2) x\n" +
                     kRule + "Integer:\n0) 12\n1) -3180\n2) -2147483648\n" +
                     kRule + "Floats:\n0) 1234.500000\n1) -0.250000\n2) 10000000000000.000000\n");
}

TEST(LoadWholeFile, MissingFilePrintsFileErrorAndLeavesTheBlock) {
  std::vector<char> storage(64, 'Q');
  char* block = storage.data();
  int result = -1;
  std::string out = CapturedStdout([&] { result = LoadWholeFile(FixturePath("no_such_page.html").c_str(), block); });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(out, "FILE ERROR\n");
  EXPECT_EQ(block, storage.data());
  EXPECT_EQ(std::string(storage.begin(), storage.end()), std::string(64, 'Q'));
}

TEST(LoadWholeFile, ReadsTheWholeFileAndAddsNoNul) {
  const char* name = "blue_vase.html";
  long size = FixtureSize(name);
  ASSERT_GT(size, 0);
  std::vector<char> storage(static_cast<size_t>(size) + 8, 'Q');
  char* block = storage.data();
  int result = -1;
  std::string out = CapturedStdout([&] { result = LoadWholeFile(FixturePath(name).c_str(), block); });
  EXPECT_EQ(result, 1);
  EXPECT_EQ(out, "");
  EXPECT_EQ(block, storage.data());

  std::ifstream in(FixturePath(name), std::ios::binary);
  std::ostringstream expected;
  expected << in.rdbuf();
  // The fixture has no carriage returns, so text mode changes nothing on any platform.
  EXPECT_EQ(std::string(storage.data(), static_cast<size_t>(size)), expected.str());
  EXPECT_EQ(storage[static_cast<size_t>(size)], 'Q');
}

// A file that has grown since its block was sized is read only as far as the block reaches.
TEST(LoadWholeFile, NeverWritesPastTheBlockItWasGiven) {
  const char* name = "blue_vase.html";
  long size = FixtureSize(name);
  ASSERT_GT(size, 100);
  for (int32_t blockSize : {0, 1, 100}) {
    std::vector<char> storage(static_cast<size_t>(size) + 8, 'Q');
    char* block = storage.data();
    EXPECT_EQ(LoadWholeFile(FixturePath(name).c_str(), block, blockSize), 1);
    std::ifstream in(FixturePath(name), std::ios::binary);
    std::string expected(static_cast<size_t>(blockSize), '\0');
    in.read(&expected[0], blockSize);
    EXPECT_EQ(std::string(storage.data(), static_cast<size_t>(blockSize)), expected) << blockSize;
    EXPECT_EQ(std::string(storage.begin() + blockSize, storage.end()), std::string(storage.size() - static_cast<size_t>(blockSize), 'Q'))
        << "written past a block of " << blockSize;
  }
}

// What opens but cannot be read as a page is an error, not an empty or partial page: a folder
// (where the C library opens one) and a stream whose size no seek can tell (a pipe).
TEST(LoadWholeFile, UnreadableStreamPrintsFileError) {
  std::string folder = ::testing::TempDir();
  if (!folder.empty() && (folder.back() == '/' || folder.back() == '\\')) folder.pop_back();
  std::vector<char> storage(64, 'Q');
  char* block = storage.data();
  int result = -1;
  std::string out = CapturedStdout([&] { result = LoadWholeFile(folder.c_str(), block, 64); });
  EXPECT_EQ(result, 0) << folder;
  EXPECT_EQ(out, "FILE ERROR\n");
#ifndef _WIN32
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  FILE* reader = fdopen(ends[0], "r");
  ASSERT_NE(reader, nullptr);
  EXPECT_EQ(FileSize(reader), -1);
  std::fclose(reader);
  close(ends[1]);
#endif
}

TEST(FileSize, GivesTheSizeAndLeavesThePosition) {
  const char* name = "blue_vase.html";
  FILE* f = std::fopen(FixturePath(name).c_str(), "rb");
  ASSERT_NE(f, nullptr);
  for (long at : {0L, 10L, FixtureSize(name)}) {
    ASSERT_EQ(std::fseek(f, at, SEEK_SET), 0);
    EXPECT_EQ(FileSize(f), FixtureSize(name));
    EXPECT_EQ(std::ftell(f), at);
  }
  // Reading continues from where it was.
  std::fseek(f, 1, SEEK_SET);
  FileSize(f);
  EXPECT_EQ(std::fgetc(f), 'h');
  std::fclose(f);
}

}  // namespace
