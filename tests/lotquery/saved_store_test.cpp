// The saved-search store: a run is stored whole or not at all, the baseline is the last good run,
// forgetting a search takes its runs along, and titles keep their bytes. (Native build only.)
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "saved_store.h"

namespace {

class StoreFile {
 public:
  StoreFile() {
    char name[] = "/tmp/gavelry-store-XXXXXX";
    int fd = mkstemp(name);
    EXPECT_GE(fd, 0);
    if (fd >= 0) close(fd);
    path_ = name;
  }
  ~StoreFile() { unlink(path_.c_str()); }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

SeenItem Item(int32_t number, float price, int32_t bids = 0) {
  SeenItem item;
  item.itemNumber = number;
  item.title = "Lot " + std::to_string(number);
  item.price = price;
  item.bids = bids;
  return item;
}

void SaveSearch(SavedStore& store, const std::string& name, std::vector<std::string> args) {
  SavedSearch s;
  s.name = name;
  s.arguments = args;
  s.savedAt = "2001-12-20 00:00:01";
  bool exists = true;
  std::string problem;
  ASSERT_TRUE(store.Save(s, exists, problem)) << problem;
}

// A good run with these items; returns the marks.
std::string RecordItems(SavedStore& store, const std::string& name, const std::vector<SeenItem>& found, bool ok = true) {
  RunRecord run;
  run.startedAt = "2001-12-20 00:00:0" + std::to_string(found.size());
  run.ok = ok;
  run.exitStatus = ok ? 0 : 1;
  run.message = ok ? "" : "COULD NOT CONNECT";
  std::vector<MarkedItem> marked;
  HealthTally earlier;
  std::string problem;
  EXPECT_TRUE(store.RecordRun(name, run, ok ? &found : nullptr, marked, earlier, problem)) << problem;
  std::string out;
  for (const MarkedItem& m : marked) out += (out.empty() ? "" : " ") + std::to_string(m.item.itemNumber) + ":" + m.change;
  return out;
}

TEST(SavedStore, SearchKeepsItsArgumentsAndNameOnce) {
  StoreFile file;
  SavedStore store;
  std::string problem;
  ASSERT_TRUE(store.Open(file.path(), problem)) << problem;
  SaveSearch(store, "vases", {"--max-price", "50", "blue vase", "it's"});
  SavedSearch again;
  again.name = "vases";
  bool exists = false;
  EXPECT_FALSE(store.Save(again, exists, problem));
  EXPECT_TRUE(exists);
  SavedSearch found;
  bool there = false;
  ASSERT_TRUE(store.Find("vases", found, there, problem));
  ASSERT_TRUE(there);
  EXPECT_EQ(found.arguments, (std::vector<std::string>{"--max-price", "50", "blue vase", "it's"}));
  ASSERT_TRUE(store.Find("vases' OR '1'='1", found, there, problem));
  EXPECT_FALSE(there);
}

TEST(SavedStore, BaselineIsTheLastGoodRunWithoutItsGoneItems) {
  StoreFile file;
  SavedStore store;
  std::string problem;
  ASSERT_TRUE(store.Open(file.path(), problem)) << problem;
  SaveSearch(store, "s", {"vase"});
  EXPECT_EQ(RecordItems(store, "s", {Item(1, 5), Item(2, 6)}), "1:new 2:new");
  EXPECT_EQ(RecordItems(store, "s", {Item(1, 5)}), "1:same 2:gone");
  EXPECT_EQ(RecordItems(store, "s", {}, false), "");
  // 2 came back: gone items are not part of the baseline, so it is new again.
  EXPECT_EQ(RecordItems(store, "s", {Item(1, 5), Item(2, 6)}), "1:same 2:new");
  std::vector<RunRecord> runs;
  ASSERT_TRUE(store.Runs("s", runs, problem));
  ASSERT_EQ(runs.size(), 4u);
  EXPECT_FALSE(runs[2].ok);
  EXPECT_EQ(runs[2].message, "COULD NOT CONNECT");
  EXPECT_EQ(runs[1].counts[1], 1);  // one gone
}

TEST(SavedStore, RunIsStoredWholeOrNotAtAll) {
  StoreFile file;
  SavedStore store;
  std::string problem;
  ASSERT_TRUE(store.Open(file.path(), problem)) << problem;
  SaveSearch(store, "s", {"vase"});
  EXPECT_EQ(RecordItems(store, "s", {Item(1, 5)}), "1:new");
  {
    // Another writer makes the store refuse the second item of the next run.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.path().c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TRIGGER refuse BEFORE INSERT ON run_items WHEN NEW.item = 666 "
                           "BEGIN SELECT RAISE(ABORT, 'refused'); END",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
  }
  RunRecord run;
  run.startedAt = "later";
  run.ok = true;
  std::vector<SeenItem> found = {Item(2, 1), Item(666, 1)};
  std::vector<MarkedItem> marked;
  HealthTally earlier;
  EXPECT_FALSE(store.RecordRun("s", run, &found, marked, earlier, problem));
  EXPECT_NE(problem.find("refused"), std::string::npos) << problem;
  std::vector<RunRecord> runs;
  ASSERT_TRUE(store.Runs("s", runs, problem));
  EXPECT_EQ(runs.size(), 1u) << "no half-written run";
  std::vector<RunItem> items;
  ASSERT_TRUE(store.Items("s", items, problem));
  EXPECT_EQ(items.size(), 1u);
  std::vector<SeenItem> baseline;
  ASSERT_TRUE(store.Baseline("s", baseline, problem));
  ASSERT_EQ(baseline.size(), 1u);
  EXPECT_EQ(baseline[0].itemNumber, 1);
}

TEST(SavedStore, ForgetTakesTheRunsAlong) {
  StoreFile file;
  SavedStore store;
  std::string problem;
  ASSERT_TRUE(store.Open(file.path(), problem)) << problem;
  SaveSearch(store, "s", {"vase"});
  RecordItems(store, "s", {Item(1, 5)});
  bool found = false;
  ASSERT_TRUE(store.Forget("s", found, problem));
  EXPECT_TRUE(found);
  ASSERT_TRUE(store.Forget("s", found, problem));
  EXPECT_FALSE(found);
  // The same name saved again starts afresh: no runs, no baseline.
  SaveSearch(store, "s", {"jug"});
  std::vector<RunRecord> runs;
  ASSERT_TRUE(store.Runs("s", runs, problem));
  EXPECT_TRUE(runs.empty());
  EXPECT_EQ(RecordItems(store, "s", {Item(1, 5)}), "1:new");
}

TEST(SavedStore, TitlesPricesAndHealthRoundTrip) {
  StoreFile file;
  std::string problem;
  {
    SavedStore store;
    ASSERT_TRUE(store.Open(file.path(), problem)) << problem;
    SaveSearch(store, "s", {"vase"});
    SeenItem item = Item(7, 1234.5f, 12);
    item.title = std::string("Blue \x93vase\x94\0x", 13);
    item.minutesLeft = 3180;
    item.endDate = 20011220;
    item.feedback = 57;
    RunRecord run;
    run.startedAt = "t";
    run.ok = true;
    run.health.pages = 10;
    for (int& r : run.health.read) r = 10;
    run.health.read[FIELD_PRICE] = 7;
    std::vector<SeenItem> found = {item};
    std::vector<MarkedItem> marked;
    HealthTally earlier;
    ASSERT_TRUE(store.RecordRun("s", run, &found, marked, earlier, problem)) << problem;
    EXPECT_EQ(earlier.pages, 0);
  }
  SavedStore store;  // a fresh connection reads what the last one wrote
  ASSERT_TRUE(store.Open(file.path(), problem)) << problem;
  std::vector<SeenItem> baseline;
  ASSERT_TRUE(store.Baseline("s", baseline, problem));
  ASSERT_EQ(baseline.size(), 1u);
  EXPECT_EQ(baseline[0].title, std::string("Blue \x93vase\x94\0x", 13));
  EXPECT_EQ(baseline[0].price, 1234.5f);
  EXPECT_EQ(baseline[0].bids, 12);
  EXPECT_EQ(baseline[0].minutesLeft, 3180);
  EXPECT_EQ(baseline[0].endDate, 20011220);
  EXPECT_EQ(baseline[0].feedback, 57);
  HealthTally earlier;
  ASSERT_TRUE(store.EarlierHealth("s", earlier, problem));
  EXPECT_EQ(earlier.pages, 10);
  EXPECT_EQ(earlier.read[FIELD_PRICE], 7);
  EXPECT_EQ(earlier.read[FIELD_TITLE], 10);
}

}  // namespace
