// The site's words as every program reads them: listing kinds and their addresses, category names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "category_file_names.h"
#include "listing_kinds.h"

namespace {

TEST(SiteWords, EachListingKindByItsWordTitleAndAddress) {
  struct Case {
    ListingKind kind;
    const char* word;
    const char* title;
  } cases[] = {
      {ListingKind::END_TODAY, "endtoday", "Ending Today"}, {ListingKind::NEW_TODAY, "newtoday", "New Today"},
      {ListingKind::ALL, "list", "All Items"},             {ListingKind::GOING, "going", "Going, Going, Gone"},
      {ListingKind::COMPLETED, "completed", "Completed"},
  };
  ASSERT_EQ(sizeof cases / sizeof cases[0], static_cast<size_t>(LISTING_KIND_COUNT));
  for (const Case& c : cases) {
    EXPECT_STREQ(ListingKindWord(c.kind), c.word);
    EXPECT_STREQ(ListingKindTitle(c.kind), c.title);
    ListingKind parsed = ListingKind::ALL;
    EXPECT_TRUE(ParseListingKind(c.word, parsed)) << c.word;
    EXPECT_EQ(parsed, c.kind) << c.word;
    EXPECT_EQ(ListingPath(c.kind, 12, 3), std::string("/aw/listings/") + c.word + "/category12/page3.html");
  }
  EXPECT_EQ(ListingPath(ListingKind::ALL, 0, 1), "/aw/listings/list/category0/page1.html");
}

TEST(SiteWords, NoOtherWordOrIndexIsAListingKind) {
  for (int kind : {-1, LISTING_KIND_COUNT, 1000}) EXPECT_EQ(ListingKindWord(kind), nullptr) << kind;
  for (const char* word : {"", "List", "endtoday ", "2", "ending", "listx"}) {
    ListingKind kind = ListingKind::GOING;
    EXPECT_FALSE(ParseListingKind(word, kind)) << word;
    EXPECT_EQ(kind, ListingKind::GOING) << word;
  }
}

// The file is read word by word, so a name holds no byte a reader could take for a blank.
TEST(SiteWords, CategoryNamesAsTheFileWritesThem) {
  struct Case {
    std::vector<std::string> path;
    const char* name;
  } cases[] = {
      {{"Antiques & Art"}, "Antiques_&_Art"},
      {{"Antiques & Art", "Antiques"}, "Antiques_&_Art:Antiques"},
      {{"Tab\there", "new\nline", "del\x7F"}, "Tab_here:new_line:del_"},
      {{"Caf\xE9 Ware"}, "Caf\xE9_Ware"},  // Windows-1252 bytes stay as they are
      {{}, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(CategoryFileName(c.path), c.name);
  EXPECT_EQ(CategoryFileWord("Antiques & Art:Antiques"), "Antiques_&_Art:Antiques");
  EXPECT_EQ(CategoryFileWord("Antiques_&_Art"), "Antiques_&_Art");
}

}  // namespace
