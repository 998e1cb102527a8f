// A saved search's output lines: each format's result line with the change mark, and the
// history's run and time, so that the seven fields stay exactly those of a search.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "saved/marked_output.h"

namespace {

// The line end of text files on the system the tests run on (csv's is CRLF everywhere).
#ifdef _WIN32
const std::string EOL = "\r\n";
#else
const std::string EOL = "\n";
#endif

MarkedItem Jug(const char* change) {
  MarkedItem m;
  m.item.itemNumber = 12;
  m.item.title = "Green, \"old\" jug";
  m.item.price = 7;
  m.item.bids = 0;
  m.item.minutesLeft = 45;
  m.item.endDate = 20011219;
  m.item.feedback = 3;
  m.change = change;
  return m;
}

TEST(MarkedOutput, ChangeAddedToEachFormat) {
  struct Case {
    OutputFormat format;
    std::string header;
    std::string line;
  };
  const Case cases[] = {
      {FORMAT_TSV, "itemNumber\ttitle\tprice\tbids\tminutesLeft\tendDate\tfeedback\tchange" + EOL,
       "12\tGreen, \"old\" jug\t7.00\t0\t45\t20011219\t3\tgone" + EOL},
      {FORMAT_CSV, "itemNumber,title,price,bids,minutesLeft,endDate,feedback,change\r\n",
       "12,\"Green, \"\"old\"\" jug\",7.00,0,45,20011219,3,gone\r\n"},
      {FORMAT_JSON, "",
       "{\"title\": \"Green, \\\"old\\\" jug\", \"price\": 7, \"bids\": 0, \"itemNumber\": 12, \"minutesLeft\": 45, "
       "\"endDate\": 20011219, \"feedback\": 3, \"change\": \"gone\"}" + EOL},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MarkedHeader(c.format), c.header) << c.format;
    EXPECT_EQ(MarkedLine(c.format, Jug("gone")), c.line) << c.format;
    // The seven fields are those of a search's own line.
    std::string plain = ResultLine(c.format, ResultFromSeen(Jug("gone").item));
    size_t fields = plain.size() - std::strlen(ResultLineEnd(c.format)) - 1;  // up to the last field's end
    EXPECT_EQ(c.line.compare(0, fields, plain, 0, fields), 0) << c.format;
  }
  std::string table = MarkedLine(FORMAT_TABLE, Jug("price"));
  EXPECT_EQ(table.substr(0, 7), "price  ");
  EXPECT_EQ(table.substr(7), ResultLine(FORMAT_TABLE, ResultFromSeen(Jug("price").item)));
  EXPECT_EQ(MarkedHeader(FORMAT_TABLE).substr(0, 7), "Change ");
}

TEST(MarkedOutput, HistoryLinesLeadWithTheRun) {
  EXPECT_EQ(HistoryHeader(FORMAT_CSV), "run,seenAt,itemNumber,title,price,bids,minutesLeft,endDate,feedback,change\r\n");
  EXPECT_EQ(HistoryLine(FORMAT_TSV, 3, "2001-12-20 00:00:01", Jug("new")),
            "3\t2001-12-20 00:00:01\t12\tGreen, \"old\" jug\t7.00\t0\t45\t20011219\t3\tnew" + EOL);
  EXPECT_EQ(HistoryLine(FORMAT_JSON, 3, "2001-12-20 00:00:01", Jug("new")),
            "{\"run\": 3, \"seenAt\": \"2001-12-20 00:00:01\", \"title\": \"Green, \\\"old\\\" jug\", \"price\": 7, "
            "\"bids\": 0, \"itemNumber\": 12, \"minutesLeft\": 45, \"endDate\": 20011219, \"feedback\": 3, "
            "\"change\": \"new\"}" + EOL);
  EXPECT_EQ(HistoryHeader(FORMAT_JSON), "");
}

}  // namespace
