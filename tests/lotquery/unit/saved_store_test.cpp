// The saved-search store: a run is stored whole or not at all, the baseline is the last good run,
// forgetting a search takes its runs along, and titles keep their bytes. (Native build only.)
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "saved/saved_store.h"

namespace {

// Checks the store through its own calls on real SQLite files. Each test makes an empty temporary
// file, opens a store on it and, where runs matter, saves a search before recording runs under its
// name. A recorded run comes back as one text of item:change marks, so its whole comparison with
// the baseline is a single string check. Plain SQLite connections work beside the store: they
// plant a trigger, prepare foreign or older files, and read back the tables and the mark after the
// store has opened them.
class StoreFile {
 public:
  StoreFile() {
    // mkstemp writes the final name over the six X's, so this must be a writable array, and path_
    // is taken only after the call.
    char name[] = "/tmp/gavelry-store-XXXXXX";
    int fd = mkstemp(name);
    EXPECT_GE(fd, 0);
    // Only the name is needed. The empty file stays behind, and SQLite opens an empty file as a
    // new database.
    if (fd >= 0) close(fd);
    path_ = name;
  }
  // Locals are destroyed in reverse order, so a test that declares its StoreFile before its
  // SavedStore unlinks the file after the store is gone.
  ~StoreFile() { unlink(path_.c_str()); }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// The title follows from the number, so the same number in two runs can differ only in the price
// and bids given here.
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
  // The item count is the last digit: two items give 00:00:02, an empty run 00:00:00. Start times
  // therefore need not rise from run to run, and ten items would no longer fit the two-digit
  // seconds.
  run.startedAt = "2001-12-20 00:00:0" + std::to_string(found.size());
  run.ok = ok;
  run.exitStatus = ok ? 0 : 1;
  run.message = ok ? "" : "COULD NOT CONNECT";
  std::vector<MarkedItem> marked;
  HealthTally earlier;
  std::string problem;
  // A failed run passes no list at all, which is not the same as a good run that found nothing.
  // EXPECT is used because a fatal assertion cannot stand in a function that returns a value.
  EXPECT_TRUE(store.RecordRun(name, run, ok ? &found : nullptr, marked, earlier, problem)) << problem;
  std::string out;
  for (const MarkedItem& m : marked) out += (out.empty() ? "" : " ") + std::to_string(m.item.itemNumber) + ":" + m.change;
  return out;
}

// A second save under a taken name must fail and report that the name exists. The later Find shows
// that the refused save, which had no arguments, did not replace the first ones.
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
  // Pasted into the SQL text, this name would make the condition true for every row and find
  // "vases". Bound as a value it matches nothing, and Find has to set the flag back from true to
  // false.
  ASSERT_TRUE(store.Find("vases' OR '1'='1", found, there, problem));
  EXPECT_FALSE(there);
}

// Four runs in a row: {1,2}, {1}, a failure, {1,2}. The last is compared with the second, because
// the failed third run is passed over, and the second run's gone item 2 does not count as seen.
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
  // Runs come back in the order they were recorded, not by start time: the times here end in 02,
  // 01, 00, 02, yet the failed run is expected third.
  std::vector<RunRecord> runs;
  ASSERT_TRUE(store.Runs("s", runs, problem));
  ASSERT_EQ(runs.size(), 4u);
  EXPECT_FALSE(runs[2].ok);
  EXPECT_EQ(runs[2].message, "COULD NOT CONNECT");
  EXPECT_EQ(runs[1].counts[1], 1);  // one gone
}

// An interrupted run keeps what it found, marked against the baseline, but marks nothing gone
// (it never looked at the rest) and is never the baseline of the next run.
TEST(SavedStore, InterruptedRunKeepsItsItemsButIsNoBaseline) {
  StoreFile file;
  SavedStore store;
  std::string problem;
  ASSERT_TRUE(store.Open(file.path(), problem)) << problem;
  SaveSearch(store, "s", {"vase"});
  EXPECT_EQ(RecordItems(store, "s", {Item(1, 5), Item(2, 6)}), "1:new 2:new");
  // ok is not set, and the run is expected to read back as not good. Unlike the failed runs of
  // RecordItems it still comes with a list, and that combination is what makes it a partial run.
  RunRecord cut;
  cut.startedAt = "2001-12-20 00:00:09";
  cut.exitStatus = 130;
  cut.message = "interrupted";
  std::vector<SeenItem> found = {Item(1, 7), Item(3, 1)};
  std::vector<MarkedItem> marked;
  HealthTally earlier;
  ASSERT_TRUE(store.RecordRun("s", cut, &found, marked, earlier, problem)) << problem;
  std::string marks;
  for (const MarkedItem& m : marked) marks += (marks.empty() ? "" : " ") + std::to_string(m.item.itemNumber) + ":" + m.change;
  // Item 1 went from 5 to 7 and item 3 was not in the baseline. Item 2 is missing from the list
  // but gets no mark, as a cut run cannot tell that it is gone.
  EXPECT_EQ(marks, "1:price 3:new");
  // Compared with the cut run, item 1 would show a price change and item 2 would be new. Both
  // being the same proves that the first run is still the baseline.
  EXPECT_EQ(RecordItems(store, "s", {Item(1, 5), Item(2, 6)}), "1:same 2:same");
  std::vector<RunRecord> runs;
  ASSERT_TRUE(store.Runs("s", runs, problem));
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_FALSE(runs[1].ok);
  EXPECT_EQ(runs[1].message, "interrupted");
  EXPECT_EQ(runs[1].counts[1], 0);  // nothing gone
}

// The next run fails on its second item, after its first one has been accepted, so the store has
// something to undo. Runs, items and baseline must then all still show the earlier run alone.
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
    // The trigger is kept in the file, so it also fires for the store's own connection.
    // RAISE(ABORT) undoes only the failing insert. Rows written earlier in the same transaction go
    // away only if the store rolls back.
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
  // The trigger's own text has to reach the caller, which shows that the run failed for this
  // reason and no other.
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

// Forgetting a name that is not there is no error: the call succeeds and only the flag says that
// nothing was found.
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
    // The explicit length of 13 keeps the zero byte and the x after it, where a plain C string
    // would end at 11 bytes. The bytes 0x93 and 0x94 are not valid UTF-8 here, so the title must
    // be stored as raw bytes.
    item.title = std::string("Blue \x93vase\x94\0x", 13);
    item.minutesLeft = 3180;
    item.endDate = 20011220;
    item.feedback = 57;
    RunRecord run;
    run.startedAt = "t";
    run.ok = true;
    run.health.pages = 10;
    for (int& r : run.health.read) r = 10;
    // One field gets a different count from the rest, so that counts stored under the wrong field
    // would show up below.
    run.health.read[FIELD_PRICE] = 7;
    std::vector<SeenItem> found = {item};
    std::vector<MarkedItem> marked;
    HealthTally earlier;
    ASSERT_TRUE(store.RecordRun("s", run, &found, marked, earlier, problem)) << problem;
    // The tally covers the runs before this one, and there are none yet.
    EXPECT_EQ(earlier.pages, 0);
  }
  SavedStore store;  // a fresh connection reads what the last one wrote
  ASSERT_TRUE(store.Open(file.path(), problem)) << problem;
  std::vector<SeenItem> baseline;
  ASSERT_TRUE(store.Baseline("s", baseline, problem));
  ASSERT_EQ(baseline.size(), 1u);
  EXPECT_EQ(baseline[0].title, std::string("Blue \x93vase\x94\0x", 13));
  // 1234.5 has an exact binary form, so the price can be compared without a tolerance.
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

namespace {

// Runs SQL on a file as another program would; "" when it worked, else SQLite's message.
std::string Sql(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  std::string result;
  if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) result = "cannot open";
  char* error = nullptr;
  // The message is copied before sqlite3_free releases it. When the open failed this step is
  // skipped and error stays null, which sqlite3_free accepts.
  if (result.empty() && sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
    result = error ? error : "error";
  }
  sqlite3_free(error);
  // SQLite usually hands out a connection even when opening fails, so it is closed on both paths.
  sqlite3_close(db);
  return result;
}

// The names of the tables in the file, and its application id, as one text.
std::string Schema(const std::string& path) {
  sqlite3* db = nullptr;
  std::string out;
  sqlite3_open(path.c_str(), &db);
  // One callback serves both statements and adds the first column of each row and a blank. The
  // sorted table names come first and the application id is the last word.
  sqlite3_exec(
      db, "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name; PRAGMA application_id",
      [](void* text, int, char** values, char**) {
        *static_cast<std::string*>(text) += std::string(values[0] ? values[0] : "") + " ";
        // Any other value would make sqlite3_exec stop before the remaining rows.
        return 0;
      },
      &out, nullptr);
  sqlite3_close(db);
  return out;
}

// A file that is not a store is refused with a reason and keeps every byte: another program's
// database (the site's catalog), one with another application's mark, one that is not SQLite.
TEST(SavedStoreFile, OtherFilesAreRefusedAndLeftAlone) {
  // Sharing one table name with the store is not enough to be accepted, and a foreign mark is
  // refused even when the file has no tables.
  const struct {
    const char* what;
    const char* sql;  // run on the file first; nullptr: the file holds text
    const char* reason;
  } cases[] = {
      {"site catalog", "CREATE TABLE items(id INTEGER PRIMARY KEY, title TEXT); INSERT INTO items VALUES (1, 'Vase')",
       "holds tables of another program"},
      {"a catalog with a table named as ours", "CREATE TABLE runs(x); CREATE TABLE items(y)",
       "holds tables of another program"},
      {"another mark", "PRAGMA application_id = 1234", "another program's database"},
      {"text", nullptr, "file is not a database"},
  };
  for (const auto& c : cases) {
    StoreFile file;
    if (c.sql) {
      ASSERT_EQ(Sql(file.path(), c.sql), "") << c.what;
    } else {
      FILE* f = std::fopen(file.path().c_str(), "w");
      std::fputs("Pottery 7\nAntiques 20\n", f);
      std::fclose(f);
    }
    std::string before = c.sql ? Schema(file.path()) : "";
    FILE* f = std::fopen(file.path().c_str(), "rb");
    std::string bytes;
    // ch is an int so that a byte of 0xFF is not taken for EOF.
    for (int ch; f && (ch = std::fgetc(f)) != EOF;) bytes += static_cast<char>(ch);
    if (f) std::fclose(f);
    SavedStore store;
    std::string problem;
    EXPECT_FALSE(store.Open(file.path(), problem)) << c.what;
    EXPECT_NE(problem.find(c.reason), std::string::npos) << c.what << ": " << problem;
    // The text file is left out here because only its SQLite reason is expected, and Schema could
    // read no tables from it.
    if (c.sql) {
      EXPECT_NE(problem.find("is not a store of saved searches"), std::string::npos) << c.what << ": " << problem;
      EXPECT_EQ(Schema(file.path()), before) << c.what;
    }
    f = std::fopen(file.path().c_str(), "rb");
    std::string after;
    for (int ch; f && (ch = std::fgetc(f)) != EOF;) after += static_cast<char>(ch);
    if (f) std::fclose(f);
    // Equal tables would not reveal a changed header or a rewritten page, so the whole content is
    // compared.
    EXPECT_EQ(after, bytes) << c.what << ": the file was changed";
  }
}

// A new file becomes a store with our mark; a store made before the mark existed (our tables,
// no mark) opens with its searches and gets the mark.
TEST(SavedStoreFile, NewAndUnmarkedStoresOpen) {
  StoreFile fresh;
  {
    SavedStore store;
    std::string problem;
    ASSERT_TRUE(store.Open(fresh.path(), problem)) << problem;
  }
  // The trailing blank comes from Schema, which adds one after every value.
  EXPECT_EQ(Schema(fresh.path()), "run_health run_items runs search_arguments searches 1198936915 ");

  StoreFile old;
  // The tables as the store had them before it was marked, with one saved search.
  ASSERT_EQ(Sql(old.path(),
                "CREATE TABLE searches(name TEXT PRIMARY KEY, saved_at TEXT NOT NULL);"
                "CREATE TABLE search_arguments(search TEXT NOT NULL REFERENCES searches(name) ON DELETE CASCADE,"
                "  position INTEGER NOT NULL, argument BLOB NOT NULL, PRIMARY KEY (search, position));"
                "CREATE TABLE runs(id INTEGER PRIMARY KEY, search TEXT NOT NULL REFERENCES searches(name) ON DELETE "
                "  CASCADE, started_at TEXT NOT NULL, ok INTEGER NOT NULL, exit_status INTEGER NOT NULL, message TEXT "
                "  NOT NULL, new_count INTEGER NOT NULL, gone_count INTEGER NOT NULL, price_count INTEGER NOT NULL,"
                "  bids_count INTEGER NOT NULL, same_count INTEGER NOT NULL, pages INTEGER NOT NULL);"
                "CREATE INDEX runs_of_search ON runs(search, id);"
                "CREATE TABLE run_items(run INTEGER NOT NULL REFERENCES runs(id) ON DELETE CASCADE, position INTEGER "
                "  NOT NULL, item INTEGER NOT NULL, title BLOB NOT NULL, price REAL NOT NULL, bids INTEGER NOT NULL,"
                "  minutes_left INTEGER NOT NULL, end_date INTEGER NOT NULL, feedback INTEGER NOT NULL,"
                "  seen_at TEXT NOT NULL, change TEXT NOT NULL, PRIMARY KEY (run, position));"
                "CREATE TABLE run_health(run INTEGER NOT NULL REFERENCES runs(id) ON DELETE CASCADE, field INTEGER "
                "  NOT NULL, read INTEGER NOT NULL, PRIMARY KEY (run, field));"
                "INSERT INTO searches VALUES ('jugs', '2001-12-20 00:00:01');"
                "INSERT INTO search_arguments VALUES ('jugs', 0, 'vase');"),
            "");
  SavedStore store;
  std::string problem;
  ASSERT_TRUE(store.Open(old.path(), problem)) << problem;
  SavedSearch found;
  bool exists = false;
  ASSERT_TRUE(store.Find("jugs", found, exists, problem)) << problem;
  EXPECT_TRUE(exists);
  EXPECT_EQ(found.arguments, std::vector<std::string>{"vase"});
  // The text equals that of a fresh store, so opening added the mark and neither dropped nor added
  // a table.
  EXPECT_EQ(Schema(old.path()), "run_health run_items runs search_arguments searches 1198936915 ");
}

}  // namespace
