// The category file reader: entries, number forms, the 2000 limit per program, odd names.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "category_file.h"
#include "recording_frontend.h"

namespace {

struct Loaded {
  int opened;
  std::vector<std::pair<std::string, int32_t>> entries;  // name, number
  std::vector<int> indexes;                               // as handed to the sink
  std::vector<std::string> errors;
};

std::string WriteFile(const std::string& content) {
  std::string path = ::testing::TempDir() + "gavelry_category_test";
  std::FILE* f = std::fopen(path.c_str(), "wb");
  EXPECT_NE(f, nullptr) << path;
  if (f) {
    std::fwrite(content.data(), 1, content.size(), f);
    std::fclose(f);
  }
  return path;
}

Loaded Load(const std::string& path, CategoryVariant variant) {
  ClearRecordedCalls();
  Loaded out;
  std::vector<std::string> names;
  out.opened = LoadCategoryFile(path.c_str(), variant, [&](int index, const char* name) {
    out.indexes.push_back(index);
    names.push_back(name);
  });
  EXPECT_EQ(static_cast<int>(names.size()), categoryTable.count);
  for (int i = 0; i < categoryTable.count && i < static_cast<int>(names.size()); ++i) {
    out.entries.emplace_back(names[i], categoryTable.numbers[i]);
  }
  out.errors = RecordedErrors();
  return out;
}

Loaded LoadText(const std::string& content, CategoryVariant variant = CATEGORY_LOTPAGE) {
  return Load(WriteFile(content), variant);
}

using Entries = std::vector<std::pair<std::string, int32_t>>;

TEST(CategoryFile, EntriesAndNumberForms) {
  const struct {
    const char* content;
    Entries entries;
  } cases[] = {
      {"", {}},
      {" \n\t\r\n  ", {}},
      {"Antiques 20\r\nBooks 267\r\n", {{"Antiques", 20}, {"Books", 267}}},
      {"Octal 020\nHex 0x20\nHEX 0X1f\nDecimal 20\n", {{"Octal", 16}, {"Hex", 32}, {"HEX", 31}, {"Decimal", 20}}},
      {"Neg -5 Plus +7", {{"Neg", -5}, {"Plus", 7}}},
      // The second word stops the first entry's number: it keeps the number before it.
      {"Coins 11116\nAntique Toys 20\n", {{"Coins", 11116}, {"Antique", 11116}, {"Toys", 20}}},
      // The very first entry without a number has 0.
      {"Lonely\nNext 5\n", {{"Lonely", 0}, {"Next", 5}}},
      {"Last 9\nTail", {{"Last", 9}, {"Tail", 9}}},
      // "0x" with no hexadecimal digit is the number 0; the rest is the next name.
      {"Zero 0xg Other 3", {{"Zero", 0}, {"xg", 0}, {"Other", 3}}},
      {"Sign - 4", {{"Sign", 0}, {"-", 4}}},
      // Names kept as written; duplicates stay.
      {"Toys_&_Games! 1\nToys_&_Games! 1\n", {{"Toys_&_Games!", 1}, {"Toys_&_Games!", 1}}},
      {"Big 99999999999 Small -99999999999", {{"Big", 2147483647}, {"Small", -2147483647 - 1}}},
  };
  for (const auto& c : cases) {
    Loaded loaded = LoadText(c.content);
    EXPECT_EQ(loaded.opened, 1) << c.content;
    EXPECT_EQ(loaded.entries, c.entries) << c.content;
    EXPECT_TRUE(loaded.errors.empty()) << c.content;
  }
}

TEST(CategoryFile, SinkGetsEachIndexInOrder) {
  Loaded loaded = LoadText("A 1\nB 2\nC 3\n");
  EXPECT_EQ(loaded.indexes, (std::vector<int>{0, 1, 2}));
}

TEST(CategoryFile, LongNameKeepsFirst255AndTheNumberAfterIt) {
  std::string name(300, 'n');
  name[0] = 'A';
  name[254] = 'Z';
  Loaded loaded = LoadText(name + " 42\nAfter 7\n");
  ASSERT_EQ(loaded.entries.size(), 2u);
  EXPECT_EQ(loaded.entries[0].first, name.substr(0, 255));
  EXPECT_EQ(loaded.entries[0].second, 42);
  EXPECT_EQ(loaded.entries[1], (std::pair<std::string, int32_t>{"After", 7}));
}

TEST(CategoryFile, MissingFileIsReportedOnce) {
  for (CategoryVariant variant : {CATEGORY_LOTPAGE, CATEGORY_LOTSCOPE}) {
    categoryTable.count = 5;
    Loaded loaded = Load(::testing::TempDir() + "no_such_category_file", variant);
    EXPECT_EQ(loaded.opened, 0);
    EXPECT_EQ(categoryTable.count, 0);
    EXPECT_EQ(loaded.errors, (std::vector<std::string>{"Could not load the category file"}));
  }
}

std::string NumberedEntries(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += "Cat" + std::to_string(i) + " " + std::to_string(1000 + i) + "\n";
  return text;
}

TEST(CategoryFile, LimitOf2000PerProgram) {
  const std::string limit = "Maximum supported categories are 2000";
  const struct {
    int entries;
    CategoryVariant variant;
    size_t messages;
  } cases[] = {
      {2000, CATEGORY_LOTPAGE, 0}, {2000, CATEGORY_LOTSCOPE, 0}, {2001, CATEGORY_LOTPAGE, 1},
      {2001, CATEGORY_LOTSCOPE, 1}, {2005, CATEGORY_LOTPAGE, 1}, {2005, CATEGORY_LOTSCOPE, 5},
  };
  for (const auto& c : cases) {
    Loaded loaded = LoadText(NumberedEntries(c.entries), c.variant);
    EXPECT_EQ(loaded.opened, 1);
    ASSERT_EQ(loaded.entries.size(), 2000u) << c.entries;
    EXPECT_EQ(loaded.entries.back(), (std::pair<std::string, int32_t>{"Cat1999", 2999}));
    EXPECT_EQ(loaded.errors, std::vector<std::string>(c.messages, limit)) << c.entries << " " << c.variant;
  }
}

TEST(CategoryFile, ListIndexToNumber) {
  LoadText("A 10\nB 20\nC 30\n");
  // Item 0 is the blank: no category, whatever was chosen before.
  const struct {
    int index;
    int32_t current;
    int32_t expected;
  } cases[] = {
      {0, 99, 0}, {1, 99, 10}, {3, 99, 30}, {-1, 99, 99}, {4, 99, 99},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CategoryForListIndex(c.index, c.current), c.expected) << c.index;
  }
}

}  // namespace
