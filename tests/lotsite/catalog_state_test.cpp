// The catalog under the site in every state it can be in: written by an import while it is
// served, left unfinished by an import that was killed, damaged, too slow to answer, or holding
// a category table whose parents run in a circle.
#include <gtest/gtest.h>

#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include "catalog/catalog_queries.h"
#include "catalog_rows.h"
#include "fixture_catalog.h"
#include "pages/router.h"
#include "site_harness.h"
#include "catalog/site_time.h"

namespace {

const char VASE_SEARCH[] = "GET /cgi-bin/texis/ebay/results.html?query=vase";

std::vector<FixtureItem> Vases() {
  std::vector<FixtureItem> items;
  for (int i = 0; i < 6; ++i) items.push_back(FixtureItem{10 + i, "blue vase " + std::to_string(i), {"Vases"}, "$5.00"});
  return items;
}

// Runs SQL on a connection of the test's own; fails the test on an error.
void Sql(sqlite3* db, const std::string& sql) {
  char* message = nullptr;
  ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message), SQLITE_OK) << sql << ": " << (message ? message : "");
}

sqlite3* OpenDb(const std::string& path) {
  sqlite3* db = nullptr;
  EXPECT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
  return db;
}

bool Exists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

// While an import holds the catalog (here a writer with an exclusive transaction), a search
// answers at once from the catalog as it was.
TEST(CatalogState, SearchDuringAnImportAnswersFromTheCatalogAsItWas) {
  TempDir dir;
  std::string db = dir.File("w.db");
  ImportFixture(dir.path(), db, Vases());
  SiteProcess site(db, FIXTURE_CLOCK);
  sqlite3* writer = OpenDb(db);
  Sql(writer, "BEGIN EXCLUSIVE; DELETE FROM item_categories; DELETE FROM items;");
  Client client(site.port());
  client.Send(std::string(VASE_SEARCH) + "\n");
  bool closed = false;
  std::string page = client.ReadToClose(3000, &closed);  // a reader that waited for the lock would need 5 s
  EXPECT_TRUE(closed);
  EXPECT_EQ(HarvestItemNumbers(page).size(), 6u);
  Sql(writer, "ROLLBACK");
  sqlite3_close(writer);
}

// An import killed in the middle of its transaction leaves a journal (or a write-ahead log) behind;
// the catalog is served anyway, as it was before that import.
TEST(CatalogState, CatalogLeftUnfinishedByAKilledImportIsServed) {
  for (const char* mode : {"WAL", "DELETE"}) {
    TempDir dir;
    std::string db = dir.File("k.db");
    ImportFixture(dir.path(), db, Vases());
    if (std::string(mode) == "DELETE") {  // a catalog made before imports used write-ahead logging
      sqlite3* old = OpenDb(db);
      Sql(old, "PRAGMA journal_mode=DELETE");
      sqlite3_close(old);
    }
    pid_t child = fork();
    if (child == 0) {
      sqlite3* db2 = nullptr;
      sqlite3_open_v2(db.c_str(), &db2, SQLITE_OPEN_READWRITE, nullptr);
      // A small cache, so that the transaction spills into the files before its end.
      sqlite3_exec(db2, "PRAGMA cache_size=8; BEGIN IMMEDIATE; DELETE FROM item_categories; DELETE FROM items;",
                   nullptr, nullptr, nullptr);
      for (int i = 0; i < 400; ++i) {
        std::string sql = "INSERT INTO meta(key, value) VALUES('pad" + std::to_string(i) + "', '" +
                          std::string(4000, 'x') + "')";
        sqlite3_exec(db2, sql.c_str(), nullptr, nullptr, nullptr);
      }
      kill(getpid(), SIGKILL);
      _exit(1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_TRUE(Exists(db + (std::string(mode) == "WAL" ? "-wal" : "-journal"))) << mode;
    SiteProcess site(db, FIXTURE_CLOCK);
    ASSERT_GT(site.port(), 0) << mode;
    EXPECT_EQ(HarvestItemNumbers(OneLineRequest(site.port(), VASE_SEARCH)).size(), 6u) << mode;
  }
}

// A catalog that cannot answer gives a 503 page, never a page of no results.
TEST(CatalogState, CatalogThatCannotAnswerGives503) {
  TempDir dir;
  std::string db = dir.File("d.db");
  ImportFixture(dir.path(), db, Vases());
  SiteProcess site(db, FIXTURE_CLOCK);
  ASSERT_EQ(HarvestItemNumbers(OneLineRequest(site.port(), VASE_SEARCH)).size(), 6u);
  sqlite3* damage = OpenDb(db);
  Sql(damage, "DROP TABLE item_words; DROP TABLE item_categories;");
  sqlite3_close(damage);
  for (const std::string& target : {std::string("/cgi-bin/texis/ebay/results.html?query=vase"),
                                    std::string("/aw/listings/list/category0/page1.html")}) {
    std::string reply = HttpGet(site.port(), target);
    EXPECT_EQ(HttpStatus(reply), 503) << target;
    std::string page = OneLineRequest(site.port(), "GET " + target);
    EXPECT_NE(page.find("cannot answer"), std::string::npos) << target;
    EXPECT_EQ(page.find("No items"), std::string::npos) << target;
  }
  EXPECT_EQ(ReadItemPage(OneLineRequest(site.port(), "GET /aw-cgi/eBayISAPI.dll?ViewItem&item=10")).title,
            "blue vase 0");  // what still can be answered is
}

// A catalog that lost a table, or whose schema cannot be read, is called damaged with the reason,
// by serve and by categories alike.
TEST(CatalogState, DamagedCatalogIsCalledDamaged) {
  TempDir dir;
  struct Case {
    const char* name;
    const char* damage;  // SQL on the catalog, or "" for a byte of the stored schema changed
    const char* reason;
  } cases[] = {
      {"dropped.db", "DROP TABLE categories", "no such table: categories"},
      {"schema.db", "", "malformed database schema"},
  };
  for (const Case& c : cases) {
    std::string db = dir.File(c.name);
    ImportFixture(dir.path(), db, Vases());
    sqlite3* damage = OpenDb(db);
    if (*c.damage != '\0') Sql(damage, c.damage);
    else Sql(damage, "PRAGMA writable_schema=ON; UPDATE sqlite_master SET sql = 'CREATE TABLX categories(id)' "
                     "WHERE name = 'categories'; PRAGMA writable_schema=OFF;");
    sqlite3_close(damage);
    for (const std::vector<std::string>& args : {std::vector<std::string>{"categories", "--db", db},
                                                 {"serve", "--db", db, "--listen", "127.0.0.1:0"}}) {
      CommandResult r = RunLotsite(args);
      EXPECT_EQ(r.status, 1) << c.name << " " << args[0];
      EXPECT_NE(r.err.find("catalog " + db + " is damaged: "), std::string::npos) << args[0] << ": " << r.err;
      EXPECT_NE(r.err.find(c.reason), std::string::npos) << args[0] << ": " << r.err;
    }
  }
}

// Fields longer than an import takes (a catalog written some other way) are shown only up to the
// limits, so that no page outgrows its bound.
TEST(CatalogState, OversizedFieldsCannotGrowAPage) {
  TempDir dir;
  std::string db = dir.File("o.db");
  ImportFixture(dir.path(), db, Vases());
  sqlite3* writer = OpenDb(db);
  Sql(writer, "UPDATE items SET description = printf('%.*c', 3000000, 'd'), title = 'blue vase ' || "
              "printf('%.*c', 200000, 't'), location = printf('%.*c', 200000, 'l'), "
              "seller = printf('%.*c', 200000, 's') WHERE id = 10");
  sqlite3_close(writer);
  SiteProcess site(db, FIXTURE_CLOCK);
  ASSERT_GT(site.port(), 0);
  std::string item = OneLineRequest(site.port(), "GET /aw-cgi/eBayISAPI.dll?ViewItem&item=10");
  EXPECT_NE(item.find(std::string(65536, 'd')), std::string::npos);
  EXPECT_LT(item.size(), 80000u);
  std::string list = OneLineRequest(site.port(), VASE_SEARCH);
  EXPECT_EQ(HarvestItemNumbers(list).size(), 6u);
  EXPECT_LT(list.size(), 20000u);
  std::string listing = OneLineRequest(site.port(), "GET /aw/listings/list/category0/page1.html");
  EXPECT_EQ(HarvestItemNumbers(listing).size(), 6u);
  EXPECT_LT(listing.size(), 20000u);
}

// A query past its time budget is ended with a 503 page; within the budget the same query answers.
TEST(CatalogState, QueryPastItsTimeBudgetIsEnded) {
  Catalog catalog;
  std::string error;
  ASSERT_TRUE(catalog.OpenForReading(Catalog2001(), error)) << error;
  CatalogQueries queries(catalog);
  ASSERT_TRUE(queries.ok());
  SiteTime now = 0;
  ASSERT_TRUE(ParseClockText(CLOCK_2001, now));
  PageContext context{queries, now, 0};
  const std::string target = "/cgi-bin/texis/ebay/results.html?query=a&titleonly=n&maxRecordsPerPage=100";
  queries.SetTimeBudget(0);
  Page ended = Route(context, target);
  EXPECT_EQ(ended.status, 503);
  EXPECT_NE(ended.body.find("took too long"), std::string::npos);
  EXPECT_TRUE(HarvestItemNumbers(ended.body).empty());
  queries.SetTimeBudget(2000);
  Page answered = Route(context, target);
  EXPECT_EQ(answered.status, 200);
  EXPECT_EQ(HarvestItemNumbers(answered.body).size(), 100u);
}

// Categories whose parents run in a circle: the item page's trail stays bounded.
TEST(CatalogState, CategoryLoopCannotHoldAPage) {
  TempDir dir;
  std::string db = dir.File("c.db");
  ImportFixture(dir.path(), db, {FixtureItem{7, "Looped lamp", {"A", "B", "C"}, "$3.00"}});
  sqlite3* edit = OpenDb(db);
  Sql(edit, "UPDATE categories SET parent = (SELECT id FROM categories WHERE depth = 2) WHERE depth = 0");
  sqlite3_close(edit);
  SiteProcess site(db, FIXTURE_CLOCK);
  std::string page = OneLineRequest(site.port(), "GET /aw-cgi/eBayISAPI.dll?ViewItem&item=7");
  EXPECT_EQ(ReadItemPage(page).title, "Looped lamp");
  EXPECT_LT(page.size(), 20000u);
}

}  // namespace
