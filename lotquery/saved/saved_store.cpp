// The saved-search store on SQLite: every value reaches the SQL as a bound parameter.
#include "saved/saved_store.h"

#include <sqlite3.h>

#ifdef _WIN32
#include <windows.h>
#include <shlobj.h>
#else
#include <sys/stat.h>
#endif

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

// Keeps searches, their runs and the items of those runs in one SQLite file. Open comes first: it
// checks that the file may be used, creates the tables and marks the file, and the other calls
// then share its connection, db_. RecordRun reads the last good run through Baseline, has the new
// items compared with it and hands the result to InsertRun, whose rows serve as a later baseline.
// Statement remembers a failed step, so callers chain binds and test ok() afterwards. The cascades
// in the schema work only while foreign_keys is on for the connection.
const char SCHEMA[] =
    "CREATE TABLE IF NOT EXISTS searches("
    "  name TEXT PRIMARY KEY, saved_at TEXT NOT NULL);"
    "CREATE TABLE IF NOT EXISTS search_arguments("
    "  search TEXT NOT NULL REFERENCES searches(name) ON DELETE CASCADE,"
    "  position INTEGER NOT NULL, argument BLOB NOT NULL, PRIMARY KEY (search, position));"
    "CREATE TABLE IF NOT EXISTS runs("
    "  id INTEGER PRIMARY KEY, search TEXT NOT NULL REFERENCES searches(name) ON DELETE CASCADE,"
    "  started_at TEXT NOT NULL, ok INTEGER NOT NULL, exit_status INTEGER NOT NULL, message TEXT NOT NULL,"
    "  new_count INTEGER NOT NULL, gone_count INTEGER NOT NULL, price_count INTEGER NOT NULL,"
    "  bids_count INTEGER NOT NULL, same_count INTEGER NOT NULL, pages INTEGER NOT NULL);"
    "CREATE INDEX IF NOT EXISTS runs_of_search ON runs(search, id);"
    "CREATE TABLE IF NOT EXISTS run_items("
    "  run INTEGER NOT NULL REFERENCES runs(id) ON DELETE CASCADE, position INTEGER NOT NULL,"
    "  item INTEGER NOT NULL, title BLOB NOT NULL, price REAL NOT NULL, bids INTEGER NOT NULL,"
    "  minutes_left INTEGER NOT NULL, end_date INTEGER NOT NULL, feedback INTEGER NOT NULL,"
    "  seen_at TEXT NOT NULL, change TEXT NOT NULL, PRIMARY KEY (run, position));"
    "CREATE TABLE IF NOT EXISTS run_health("
    "  run INTEGER NOT NULL REFERENCES runs(id) ON DELETE CASCADE, field INTEGER NOT NULL,"
    "  read INTEGER NOT NULL, PRIMARY KEY (run, field));";

// The mark in the file's header that says it is a store of ours ("GvSS"): a file without it is
// never given our tables, so that --store naming another program's database (the site's
// catalog) changes nothing there.
const int32_t STORE_APPLICATION_ID = 0x47765353;
// The tables of a store made before the mark was written; such a store is taken and marked.
const char* const STORE_TABLES[] = {"searches", "search_arguments", "runs", "run_items", "run_health"};

// The position in this array is also the index into RunRecord::counts and the order of the five
// count columns in runs, while the words themselves are stored in run_items.change. Reordering or
// renaming one means changing the SQL and the existing rows too.
const char* const CHANGE_NAMES[5] = {"new", "gone", "price", "bids", "same"};

// One prepared statement, finalized at the end of its scope.
class Statement {
 public:
  // A failed prepare leaves stmt_ null and ok_ false. The binds and Step then do nothing, and
  // finalizing a null statement is harmless, so a caller needs no check straight after
  // construction.
  Statement(sqlite3* db, const char* sql) { ok_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) == SQLITE_OK; }
  ~Statement() { sqlite3_finalize(stmt_); }
  bool ok() const { return ok_; }
  // Parameters count from 1, while the columns read back below count from 0. SQLITE_TRANSIENT
  // makes SQLite take its own copy, so the string may go away before Step.
  Statement& Text(int i, const std::string& v) {
    ok_ = ok_ && sqlite3_bind_text(stmt_, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT) == SQLITE_OK;
    return *this;
  }
  // For bytes that need not be valid text, such as titles and arguments. An empty string is bound
  // as a zero-length blob, not as NULL, so it still satisfies the NOT NULL columns.
  Statement& Blob(int i, const std::string& v) {
    ok_ = ok_ && sqlite3_bind_blob(stmt_, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT) == SQLITE_OK;
    return *this;
  }
  Statement& Int(int i, int64_t v) {
    ok_ = ok_ && sqlite3_bind_int64(stmt_, i, v) == SQLITE_OK;
    return *this;
  }
  Statement& Real(int i, double v) {
    ok_ = ok_ && sqlite3_bind_double(stmt_, i, v) == SQLITE_OK;
    return *this;
  }
  // true while there is a row; `ok()` turns false on an error.
  bool Step() {
    if (!ok_) return false;
    int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    // SQLITE_DONE is the normal end, so ok_ stays true. Any other code that is not a row is a
    // failure, which is why a loop over Step() has to be followed by a test of ok() to tell the
    // end of the rows from an error.
    ok_ = rc == SQLITE_DONE;
    return false;
  }
  int64_t ColumnInt(int i) const { return sqlite3_column_int64(stmt_, i); }
  double ColumnReal(int i) const { return sqlite3_column_double(stmt_, i); }
  // Valid only after Step() has returned true. The pointer is fetched before the length, the order
  // SQLite asks for, and the bytes are copied because the next step invalidates them. SQLite gives
  // a null pointer for an empty blob, which becomes an empty string here.
  std::string ColumnBytes(int i) const {
    const void* p = sqlite3_column_blob(stmt_, i);
    int n = sqlite3_column_bytes(stmt_, i);
    return p ? std::string(static_cast<const char*>(p), static_cast<size_t>(n)) : std::string();
  }

 private:
  sqlite3_stmt* stmt_ = nullptr;
  bool ok_ = false;
};

// `first` is the column where ITEM_COLUMNS begins in the query: 0 in Baseline, 3 in Items, which
// selects run, seen_at and change ahead of it. The offsets follow the order of that list.
SeenItem ItemFromRow(const Statement& q, int first) {
  SeenItem item;
  item.itemNumber = static_cast<int32_t>(q.ColumnInt(first));
  item.title = q.ColumnBytes(first + 1);
  // The price was widened from float to double when stored, which is exact, so narrowing it again
  // returns the same float and a comparison with the baseline sees no false difference.
  item.price = static_cast<float>(q.ColumnReal(first + 2));
  item.bids = static_cast<int32_t>(q.ColumnInt(first + 3));
  item.minutesLeft = static_cast<int32_t>(q.ColumnInt(first + 4));
  item.endDate = static_cast<int32_t>(q.ColumnInt(first + 5));
  item.feedback = static_cast<int32_t>(q.ColumnInt(first + 6));
  return item;
}

// Three places depend on this order: the offsets in ItemFromRow, the selects in Baseline and
// Items, and the binds 3 to 9 in InsertRun. The names are unqualified, so a column of the same
// name added to runs would make the join in Items ambiguous.
const char ITEM_COLUMNS[] = "item, title, price, bids, minutes_left, end_date, feedback";

}  // namespace

// The fields run from year to second at fixed width, so comparing the texts compares the times;
// List relies on this when it takes MAX(started_at).
std::string NowText() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
#ifdef _WIN32
  // The two platform calls take their arguments in opposite order.
  gmtime_s(&tm, &now);
#else
  gmtime_r(&now, &tm);
#endif
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &tm);
  return text;
}

#ifdef _WIN32

namespace {

// A length of -1 makes the first call count the terminating NUL as well, so the buffer has room
// for it and the resize then cuts it off. When the conversion fails, the single NUL in the buffer
// turns into an empty string.
std::string Utf8(const std::wstring& wide) {
  int size = WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), -1, nullptr, 0, nullptr, nullptr);
  std::string text(size > 0 ? static_cast<size_t>(size) : 1, '\0');
  if (size > 0) WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), -1, &text[0], size, nullptr, nullptr);
  text.resize(std::strlen(text.c_str()));
  return text;
}

// The user's application data folder: %APPDATA% when it names one, as a user who moved it
// expects, else the shell's (CSIDL_APPDATA, there from Windows 2000 on). Wide calls throughout, so
// that a profile whose name the ANSI code page cannot spell still works.
std::wstring ApplicationData() {
  wchar_t value[MAX_PATH + 1];
  DWORD n = GetEnvironmentVariableW(L"APPDATA", value, MAX_PATH + 1);
  // 0 means unset or empty. A result above MAX_PATH is the size that would have been needed, with
  // no usable text in the buffer, so that case goes on to the shell's folder too.
  if (n > 0 && n <= MAX_PATH) return value;
  if (SHGetFolderPathW(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, value) == S_OK) return value;
  return L"";
}

}  // namespace

bool DefaultStorePath(std::string& path, std::string& problem) {
  std::wstring base = ApplicationData();
  if (base.empty()) {
    problem = "neither APPDATA nor the shell names the application data folder; give --store FILE";
    return false;
  }
  while (!base.empty() && (base.back() == L'\\' || base.back() == L'/')) base.pop_back();
  std::wstring folder = base + L"\\Gavelry";
  if (!CreateDirectoryW(folder.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) {
    problem = "cannot make the folder " + Utf8(folder) + " (Windows error " + std::to_string(GetLastError()) + ")";
    return false;
  }
  path = Utf8(folder + L"\\saved-searches.db");
  return true;
}

#else

namespace {

// Creates the missing folders from the top down, since mkdir makes one level at a time. The search
// starts at 1 to pass over the root slash: /home/u/data tries /home, then /home/u, then the whole
// path. Folders already there give EEXIST and are left alone; new ones are open to their owner
// only.
bool MakeFolder(const std::string& path, std::string& problem) {
  for (size_t slash = path.find('/', 1); ; slash = path.find('/', slash + 1)) {
    std::string part = path.substr(0, slash);
    if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
      problem = "cannot make the folder " + part + ": " + std::strerror(errno);
      return false;
    }
    // With no slash left, substr took the whole path, so the last folder has just been handled.
    if (slash == std::string::npos) return true;
  }
}

}  // namespace

// Only absolute values count: a relative or empty XDG_DATA_HOME is passed over in favour of HOME,
// so the store does not depend on the current directory. `path` is set only on success.
bool DefaultStorePath(std::string& path, std::string& problem) {
  std::string base;
  const char* xdg = std::getenv("XDG_DATA_HOME");
  const char* home = std::getenv("HOME");
  if (xdg && xdg[0] == '/') {
    base = xdg;
  } else if (home && home[0] == '/') {
    base = std::string(home) + "/.local/share";
  } else {
    problem = "neither XDG_DATA_HOME nor HOME names a folder; give --store FILE";
    return false;
  }
  std::string folder = base + "/gavelry";
  if (!MakeFolder(folder, problem)) return false;
  path = folder + "/saved-searches.db";
  return true;
}

#endif

// Closing a null handle does nothing, so a store that was never opened is fine. The statements are
// locals of the methods and are finalized before this runs, as sqlite3_close requires.
SavedStore::~SavedStore() { sqlite3_close(db_); }

// The text belongs to the latest SQLite call on the connection, so it has to be read before a
// ROLLBACK or another statement replaces it.
std::string SavedStore::Problem() const { return db_ ? sqlite3_errmsg(db_) : "no store open"; }

// Runs SQL without parameters, several statements in one string if need be, stopping at the first
// error. `problem` is touched only on failure. SQLite allocates the error text, so it is copied
// and then released with sqlite3_free.
bool SavedStore::Exec(const char* sql, std::string& problem) {
  char* error = nullptr;
  if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) == SQLITE_OK) return true;
  problem = error ? error : Problem();
  sqlite3_free(error);
  return false;
}

bool SavedStore::Open(const std::string& path, std::string& problem) {
  // SQLite normally hands back a handle even when opening fails. Problem() reads the reason from
  // it, and the destructor closes it.
  if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
    problem = "cannot open the store " + path + ": " + Problem();
    return false;
  }
  sqlite3_busy_timeout(db_, 10000);  // two runs from cron at once wait for each other
  // Checked and marked in one transaction, so that two first runs at once make one store.
  if (!Exec("PRAGMA foreign_keys = ON", problem) || !Exec("BEGIN IMMEDIATE", problem)) {
    problem = "cannot use the store " + path + ": " + problem;
    return false;
  }
  bool ours = false;
  bool read = IsStore(ours, problem);
  bool made = read && ours && Exec(SCHEMA, problem) &&
              Exec(("PRAGMA application_id = " + std::to_string(STORE_APPLICATION_ID)).c_str(), problem) &&
              Exec("COMMIT", problem);
  if (!made) {
    // The rollback gets its own string so that it cannot overwrite the reason in `problem`, which
    // the message below still needs.
    std::string ignored;
    Exec("ROLLBACK", ignored);
    problem = read && !ours ? path + " is not a store of saved searches (" + problem + "); give --store another file"
                            : "cannot use the store " + path + ": " + problem;
    return false;
  }
  return true;
}

// The return value tells whether the check could be made, and `ours` holds its outcome. When the
// file is refused, the result is true and `problem` carries the reason, which Open puts in its
// message.
bool SavedStore::IsStore(bool& ours, std::string& problem) {
  ours = false;
  Statement mark(db_, "PRAGMA application_id");
  int64_t id = mark.Step() ? mark.ColumnInt(0) : 0;
  if (!mark.ok()) return problem = Problem(), false;
  if (id == STORE_APPLICATION_ID) return ours = true;
  if (id != 0) {
    problem = "another program's database";
    return true;
  }
  // Unmarked: an empty database becomes a store; one that holds our tables and no others was
  // made by an earlier lotquery; anything else belongs to someone else.
  Statement tables(db_, "SELECT name FROM sqlite_master WHERE type = 'table'");
  int others = 0;
  while (tables.Step()) {
    std::string name = tables.ColumnBytes(0);
    bool known = false;
    for (const char* table : STORE_TABLES) known = known || name == table;
    others += known ? 0 : 1;
  }
  if (!tables.ok()) return problem = Problem(), false;
  // An empty database has no rows to count and is accepted, as is one holding just searches and
  // runs. One holding searches and a table called lots counts 1 and is refused.
  ours = others == 0;
  if (!ours) problem = "it holds tables of another program";
  return true;
}

// The name is looked up under the write lock, so two processes saving the same name cannot both
// find it free. The search and its arguments are stored together or not at all.
bool SavedStore::Save(const SavedSearch& search, bool& exists, std::string& problem) {
  exists = false;
  if (!Exec("BEGIN IMMEDIATE", problem)) return false;
  Statement taken(db_, "SELECT 1 FROM searches WHERE name = ?");
  taken.Text(1, search.name);
  if (taken.Step()) {
    exists = true;
    Exec("ROLLBACK", problem);
    return false;
  }
  Statement add(db_, "INSERT INTO searches(name, saved_at) VALUES (?, ?)");
  add.Text(1, search.name).Text(2, search.savedAt).Step();
  // A failed lookup also ends with no row, which would look like a free name, so its ok() is
  // tested along with that of the insert.
  bool ok = taken.ok() && add.ok();
  for (size_t i = 0; ok && i < search.arguments.size(); ++i) {
    Statement arg(db_, "INSERT INTO search_arguments(search, position, argument) VALUES (?, ?, ?)");
    arg.Text(1, search.name).Int(2, static_cast<int64_t>(i)).Blob(3, search.arguments[i]).Step();
    ok = arg.ok();
  }
  if (!ok) {
    problem = Problem();
    std::string ignored;
    Exec("ROLLBACK", ignored);
    return false;
  }
  return Exec("COMMIT", problem);
}

// An unknown name is not an error: the result is true with `found` false, and `search` stays as it
// was. For a known one, `runs` and `lastRunAt` are left untouched, which List depends on.
bool SavedStore::Find(const std::string& name, SavedSearch& search, bool& found, std::string& problem) {
  Statement q(db_, "SELECT saved_at FROM searches WHERE name = ?");
  q.Text(1, name);
  found = q.Step();
  if (!q.ok()) return problem = Problem(), false;
  if (!found) return true;
  search.name = name;
  search.savedAt = q.ColumnBytes(0);
  Statement args(db_, "SELECT argument FROM search_arguments WHERE search = ? ORDER BY position");
  args.Text(1, name);
  search.arguments.clear();
  while (args.Step()) search.arguments.push_back(args.ColumnBytes(0));
  if (!args.ok()) return problem = Problem(), false;
  return true;
}

// The left join keeps searches that have not run yet. COUNT(r.id) skips their null row and gives
// 0, where COUNT(*) would give 1. Failed runs count as well. Find then adds the arguments without
// disturbing these totals.
bool SavedStore::List(std::vector<SavedSearch>& searches, std::string& problem) {
  Statement q(db_,
              "SELECT s.name, s.saved_at, COUNT(r.id), COALESCE(MAX(r.started_at), '') FROM searches s "
              "LEFT JOIN runs r ON r.search = s.name GROUP BY s.name ORDER BY s.name");
  searches.clear();
  while (q.Step()) {
    SavedSearch s;
    s.name = q.ColumnBytes(0);
    s.savedAt = q.ColumnBytes(1);
    s.runs = static_cast<int>(q.ColumnInt(2));
    s.lastRunAt = q.ColumnBytes(3);
    searches.push_back(s);
  }
  if (!q.ok()) return problem = Problem(), false;
  for (SavedSearch& s : searches) {
    bool found = false;
    if (!Find(s.name, s, found, problem)) return false;
  }
  return true;
}

bool SavedStore::Forget(const std::string& name, bool& found, std::string& problem) {
  Statement q(db_, "DELETE FROM searches WHERE name = ?");
  q.Text(1, name).Step();
  if (!q.ok()) return problem = Problem(), false;
  // sqlite3_changes leaves out rows removed by the cascade, so this is 1 for a known name and 0
  // for an unknown one, however many runs went with it.
  found = sqlite3_changes(db_) > 0;
  return true;
}

// Leaving out gone items means an item is reported gone once: if run 5 marks it gone, the baseline
// for run 6 no longer has it. With no successful run MAX(id) is NULL, which matches nothing, so
// the list is empty and the call still succeeds.
bool SavedStore::Baseline(const std::string& name, std::vector<SeenItem>& items, std::string& problem) {
  std::string sql = std::string("SELECT ") + ITEM_COLUMNS +
                    " FROM run_items WHERE change <> 'gone' AND run = "
                    "(SELECT MAX(id) FROM runs WHERE search = ? AND ok = 1) ORDER BY position";
  Statement q(db_, sql.c_str());
  q.Text(1, name);
  items.clear();
  while (q.Step()) items.push_back(ItemFromRow(q, 0));
  if (!q.ok()) return problem = Problem(), false;
  return true;
}

// Good runs of 3 and 5 pages give 8 pages. The pages are summed in a query of their own because
// the join with run_health would count a run's pages once per field.
bool SavedStore::EarlierHealth(const std::string& name, HealthTally& tally, std::string& problem) {
  tally = HealthTally();
  Statement pages(db_, "SELECT COALESCE(SUM(pages), 0) FROM runs WHERE search = ? AND ok = 1");
  pages.Text(1, name);
  if (pages.Step()) tally.pages = static_cast<int>(pages.ColumnInt(0));
  Statement q(db_,
              "SELECT h.field, SUM(h.read) FROM run_health h JOIN runs r ON r.id = h.run "
              "WHERE r.search = ? AND r.ok = 1 GROUP BY h.field");
  q.Text(1, name);
  while (q.Step()) {
    int64_t field = q.ColumnInt(0);
    // Keeps a stored field number outside the array from being used as an index. Fields without
    // rows keep the value HealthTally() gave them.
    if (field >= 0 && field < HEALTH_FIELD_COUNT) tally.read[field] = static_cast<int>(q.ColumnInt(1));
  }
  if (!pages.ok() || !q.ok()) return problem = Problem(), false;
  return true;
}

// The write lock is taken before the baseline is read, so two runs of one search cannot compare
// against the same baseline and then both record. On success `run` also has its id and counts
// filled in.
bool SavedStore::RecordRun(const std::string& name, RunRecord& run, const std::vector<SeenItem>* found,
                           std::vector<MarkedItem>& marked, HealthTally& earlier, std::string& problem) {
  if (!Exec("BEGIN IMMEDIATE", problem)) return false;
  std::vector<SeenItem> baseline;
  // Read before this run is inserted, so `earlier` does not include it.
  bool ok = Baseline(name, baseline, problem) && EarlierHealth(name, earlier, problem);
  marked.clear();
  if (ok && found) marked = MarkChanges(baseline, *found);
  if (!run.ok) {
    // A part of a run (interrupted) never looked at the rest: nothing in it is gone.
    marked.erase(std::remove_if(marked.begin(), marked.end(), [](const MarkedItem& m) { return m.change == "gone"; }),
                 marked.end());
  }
  if (ok && !InsertRun(name, run, marked)) {
    problem = Problem();
    ok = false;
  }
  if (!ok) {
    std::string ignored;
    Exec("ROLLBACK", ignored);
    return false;
  }
  return Exec("COMMIT", problem);
}

// Expects RecordRun's open transaction, and leaves the rollback to it when a statement fails. The
// counts are worked out afresh from the marks, so whatever the caller had in them is discarded.
bool SavedStore::InsertRun(const std::string& name, RunRecord& run, const std::vector<MarkedItem>& items) {
  for (int& c : run.counts) c = 0;
  for (const MarkedItem& m : items) {
    for (int c = 0; c < 5; ++c) run.counts[c] += m.change == CHANGE_NAMES[c] ? 1 : 0;
  }
  {
    Statement add(db_,
                  "INSERT INTO runs(search, started_at, ok, exit_status, message, new_count, gone_count, "
                  "price_count, bids_count, same_count, pages) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    add.Text(1, name).Text(2, run.startedAt).Int(3, run.ok ? 1 : 0).Int(4, run.exitStatus).Text(5, run.message);
    // Fills parameters 6 to 10 in the order of CHANGE_NAMES; pages follows as 11.
    for (int c = 0; c < 5; ++c) add.Int(6 + c, run.counts[c]);
    add.Int(11, run.health.pages).Step();
    if (!add.ok()) return false;
    // runs.id is an INTEGER PRIMARY KEY and so the rowid itself. It has to be read before the
    // inserts below, which change the last rowid.
    run.id = sqlite3_last_insert_rowid(db_);
  }
  for (size_t i = 0; i < items.size(); ++i) {
    const SeenItem& item = items[i].item;
    std::string seenAt = run.startedAt;
    if (items[i].change == "gone") {  // a gone item keeps the time it was last seen
      // Interrupted runs count as sightings here, unlike in Baseline. If good run 3 and
      // interrupted run 4 both had the item and run 5 marks it gone, the time comes from run 4.
      // Without an earlier row, seenAt stays this run's start.
      Statement last(db_,
                     "SELECT i.seen_at FROM run_items i JOIN runs r ON r.id = i.run WHERE r.search = ? "
                     "AND i.item = ? AND i.change <> 'gone' ORDER BY i.run DESC LIMIT 1");
      last.Text(1, name).Int(2, item.itemNumber);
      if (last.Step()) seenAt = last.ColumnBytes(0);
      if (!last.ok()) return false;
    }
    std::string sql = std::string("INSERT INTO run_items(run, position, ") + ITEM_COLUMNS +
                      ", seen_at, change) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
    Statement add(db_, sql.c_str());
    add.Int(1, run.id).Int(2, static_cast<int64_t>(i)).Int(3, item.itemNumber).Blob(4, item.title);
    add.Real(5, static_cast<double>(item.price)).Int(6, item.bids).Int(7, item.minutesLeft);
    add.Int(8, item.endDate).Int(9, item.feedback).Text(10, seenAt).Text(11, items[i].change).Step();
    if (!add.ok()) return false;
  }
  // A run that read no pages stores no health rows.
  for (int f = 0; f < HEALTH_FIELD_COUNT && run.health.pages > 0; ++f) {
    Statement add(db_, "INSERT INTO run_health(run, field, read) VALUES (?, ?, ?)");
    add.Int(1, run.id).Int(2, f).Int(3, run.health.read[f]).Step();
    if (!add.ok()) return false;
  }
  return true;
}

// Lists failed runs too, oldest first. Of the health figures only the page count is loaded; the
// per-field reads stay at their defaults.
bool SavedStore::Runs(const std::string& name, std::vector<RunRecord>& runs, std::string& problem) {
  Statement q(db_,
              "SELECT id, started_at, ok, exit_status, message, new_count, gone_count, price_count, bids_count, "
              "same_count, pages FROM runs WHERE search = ? ORDER BY id");
  q.Text(1, name);
  runs.clear();
  while (q.Step()) {
    RunRecord r;
    r.id = q.ColumnInt(0);
    r.startedAt = q.ColumnBytes(1);
    r.ok = q.ColumnInt(2) != 0;
    r.exitStatus = static_cast<int>(q.ColumnInt(3));
    r.message = q.ColumnBytes(4);
    for (int c = 0; c < 5; ++c) r.counts[c] = static_cast<int>(q.ColumnInt(5 + c));
    r.health.pages = static_cast<int>(q.ColumnInt(10));
    runs.push_back(r);
  }
  if (!q.ok()) return problem = Problem(), false;
  return true;
}

// Returns the items of the search's runs in one list, by run and then by stored position, with
// gone items included.
bool SavedStore::Items(const std::string& name, std::vector<RunItem>& items, std::string& problem) {
  std::string sql = std::string("SELECT i.run, i.seen_at, i.change, ") + ITEM_COLUMNS +
                    " FROM run_items i JOIN runs r ON r.id = i.run WHERE r.search = ? ORDER BY i.run, i.position";
  Statement q(db_, sql.c_str());
  q.Text(1, name);
  items.clear();
  while (q.Step()) {
    RunItem item;
    item.run = q.ColumnInt(0);
    item.seenAt = q.ColumnBytes(1);
    item.marked.change = q.ColumnBytes(2);
    item.marked.item = ItemFromRow(q, 3);
    items.push_back(item);
  }
  if (!q.ok()) return problem = Problem(), false;
  return true;
}
