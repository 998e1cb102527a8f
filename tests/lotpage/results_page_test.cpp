// temp.htm byte for byte: the empty page, rows with their links and figures, titles that hold
// markup, the item host's port, a file that cannot be written and a disk that fills up.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "recording_frontend.h"
#include "results_page.h"
#include "search/program_traits.h"
#include "search/hosts.h"
#include "search/run_state.h"
#include "search/settings.h"

namespace {

struct Row {
  const char* title;
  float price;
  int bids, item, feedback;
};

class ResultsPage : public ::testing::Test {
 protected:
  void SetUp() override {
    UseProgramTraits(PROGRAM_LOTPAGE);
    SetDefaultSettings();
    InitRunState();
    ItemHost = {"localhost", 80};
    path_ = ::testing::TempDir() + "gavelry_temp.htm";
    ClearRecordedCalls();
  }
  void TearDown() override { FreeRunState(); }

  void Fill(std::initializer_list<Row> rows) {
    for (const Row& r : rows) {
      ItemResult& result = searchRun.results[searchRun.resultCount++];
      result.title = static_cast<char*>(GlobalAlloc(GPTR, std::strlen(r.title) + 1));
      std::strcpy(result.title, r.title);
      result.price = r.price;
      result.bids = r.bids;
      result.itemNumber = r.item;
      result.feedback = r.feedback;
      result.minutesLeft = 99;
      result.endDate = 20011220;
    }
  }

  std::string Written() {
    EXPECT_EQ(WriteResultsPage(path_.c_str()), PAGE_WRITTEN);
    std::string bytes;
    std::FILE* f = std::fopen(path_.c_str(), "rb");
    EXPECT_NE(f, nullptr);
    int c;
    while (f && (c = std::fgetc(f)) != EOF) bytes += static_cast<char>(c);
    if (f) std::fclose(f);
    return bytes;
  }

  std::string path_;
};

const char HEAD[] =
    "<HTML>\r\n<HEAD>\r\n<TITLE> Search Results </TITLE>\r\n<BODY><BR><BR>\r\n"
    "<TABLE WIDTH=\"100%\" CELLSPACING=\"5\" BORDER=\"2\" >";
const char TAIL[] = "</TABLE>\r\n</BODY>\r\n</HTML>";

TEST_F(ResultsPage, EmptyPageIs139Bytes) {
  std::string page = Written();
  EXPECT_EQ(page, std::string(HEAD) + TAIL);
  EXPECT_EQ(page.size(), 139u);
}

TEST_F(ResultsPage, RowsInResultOrder) {
  Fill({{"Old coin", 12.5f, 3, 12345, 42}, {"Blue vase \x93signed\x94 & lid", 7.0f, 0, 7, 0}});
  EXPECT_EQ(Written(), std::string(HEAD) +
                           "<TR>\r\n<TD>\r\n <A HREF=\"http://localhost/aw-cgi/eBayISAPI.dll?ViewItem&item=12345\">"
                           "Old coin</A>\r\n</TD>\r\n<TD>$12.500000</TD><TD> Bids:3</TD><TD> Seller:42</TD></TR>\r\n"
                           "<TR>\r\n<TD>\r\n <A HREF=\"http://localhost/aw-cgi/eBayISAPI.dll?ViewItem&item=7\">"
                           "Blue vase \x93signed\x94 & lid</A>\r\n</TD>\r\n<TD>$7.000000</TD><TD> Bids:0</TD><TD> Seller:0</TD></TR>\r\n" +
                           TAIL);
}

TEST_F(ResultsPage, TitlesCannotOpenTags) {
  const struct {
    const char* title;
    const char* written;
  } cases[] = {
      {"<script>alert(1)</script>", "&lt;script&gt;alert(1)&lt;/script&gt;"},
      {"<B>Bold</B> &amp; 5 > 4", "&lt;B&gt;Bold&lt;/B&gt; &amp; 5 &gt; 4"},
      {"AT&T phone &lt;new&gt;", "AT&T phone &lt;new&gt;"},
  };
  for (const auto& c : cases) {
    ReleaseResults();
    ResetRun();
    Fill({{c.title, 1.0f, 1, 1, 1}});
    std::string page = Written();
    EXPECT_NE(page.find(std::string("\">") + c.written + "</A>\r\n"), std::string::npos) << c.title << "\n" << page;
  }
}

TEST_F(ResultsPage, ItemHostPortInTheLink) {
  ItemHost = {"127.0.0.1", 8080};
  Fill({{"Jug", 1.0f, 1, 99, 1}});
  EXPECT_NE(Written().find("<A HREF=\"http://127.0.0.1:8080/aw-cgi/eBayISAPI.dll?ViewItem&item=99\">"), std::string::npos);
}

TEST_F(ResultsPage, EachWriteReplacesTheFile) {
  Fill({{"First", 1.0f, 1, 1, 1}});
  Written();
  ReleaseResults();
  ResetRun();
  EXPECT_EQ(Written().size(), 139u);
}

TEST_F(ResultsPage, UnwritableFileIsReported) {
  // A directory cannot be opened as a file, whoever runs the test.
  std::string directory = ::testing::TempDir();
  if (!directory.empty() && (directory.back() == '/' || directory.back() == '\\')) directory.pop_back();
  EXPECT_EQ(WriteResultsPage(directory.c_str()), PAGE_NOT_OPENED);
  EXPECT_EQ(RecordedErrors(), (std::vector<std::string>{"Could not write the html file"}));
}

// A full disk: every write fails. A short page fails only at the close (the bytes wait in the
// stream's buffer), a long one already in a write; either way one box and the page is cut.
TEST_F(ResultsPage, FullDiskIsReportedOnce) {
#ifdef _WIN32
  const char* full = "Z:\\dev\\full";  // the same device, as Wine's drive Z: shows it
#else
  const char* full = "/dev/full";
#endif
  std::FILE* probe = std::fopen(full, "wb");
  ASSERT_NE(probe, nullptr) << full << " is needed to play a full disk";
  std::fclose(probe);
  std::string longTitle(300, 'x');
  for (int rows : {0, 200}) {
    ReleaseResults();
    ResetRun();
    for (int i = 0; i < rows; ++i) Fill({{longTitle.c_str(), 1.0f, 1, i, 1}});
    ClearRecordedCalls();
    EXPECT_EQ(WriteResultsPage(full), PAGE_CUT) << rows << " rows";
    EXPECT_EQ(RecordedErrors(), (std::vector<std::string>{"Could not write the html file"})) << rows << " rows";
  }
}

}  // namespace
