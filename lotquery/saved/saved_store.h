// The saved-search store: one SQLite file of searches, their runs, and every run's items.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "saved/change_marks.h"
#include "health/page_health.h"

struct sqlite3;

struct SavedSearch {
  std::string name;
  std::vector<std::string> arguments;  // the search's command line, as lotquery would run it
  std::string savedAt;
  int runs = 0;
  std::string lastRunAt;  // "" before the first run
};

// One run as recorded: a failed run keeps its message and no items.
struct RunRecord {
  int64_t id = 0;
  std::string startedAt;
  bool ok = false;
  int exitStatus = 0;
  std::string message;
  int counts[5] = {};  // new, gone, price, bids, same
  HealthTally health;
};

// An item of a recorded run, with when it was last seen.
struct RunItem {
  int64_t run = 0;
  std::string seenAt;
  MarkedItem marked;
};

// The data folder's store: $XDG_DATA_HOME/gavelry/ or ~/.local/share/gavelry/ (on Windows
// %APPDATA%\Gavelry\), made when missing.
bool DefaultStorePath(std::string& path, std::string& problem);

class SavedStore {
 public:
  SavedStore() = default;
  ~SavedStore();
  SavedStore(const SavedStore&) = delete;
  SavedStore& operator=(const SavedStore&) = delete;

  // Opens (or makes) the file and its tables. A file that is not a store (another program's
  // database, marked or holding other tables) is refused and left as it was. Every call below
  // returns false with `problem` set when the file cannot be read or written.
  bool Open(const std::string& path, std::string& problem);
  // false with `exists` set when the name is taken.
  bool Save(const SavedSearch& search, bool& exists, std::string& problem);
  bool Find(const std::string& name, SavedSearch& search, bool& found, std::string& problem);
  bool List(std::vector<SavedSearch>& searches, std::string& problem);
  // Removes the search with all its runs; `found` tells whether there was one.
  bool Forget(const std::string& name, bool& found, std::string& problem);
  // The items of the last successful run (without those it marked gone): the baseline of the next.
  bool Baseline(const std::string& name, std::vector<SeenItem>& items, std::string& problem);
  // The extraction counts of the earlier successful runs, pooled.
  bool EarlierHealth(const std::string& name, HealthTally& tally, std::string& problem);
  // One run, in one transaction: the baseline and the earlier runs' health are read, the items
  // found are marked against the baseline (into `marked`) and stored with the run; all of it is
  // stored, or nothing. A failed run (`found` null) is stored with its message and no items; a
  // run that is not ok but has items (interrupted) keeps them, with no item marked gone.
  bool RecordRun(const std::string& name, RunRecord& run, const std::vector<SeenItem>* found,
                 std::vector<MarkedItem>& marked, HealthTally& earlier, std::string& problem);
  bool Runs(const std::string& name, std::vector<RunRecord>& runs, std::string& problem);
  bool Items(const std::string& name, std::vector<RunItem>& items, std::string& problem);

 private:
  bool Exec(const char* sql, std::string& problem);
  // Whether the open database is a store (ours) or may become one; false only on a read error.
  bool IsStore(bool& ours, std::string& problem);
  bool InsertRun(const std::string& name, RunRecord& run, const std::vector<MarkedItem>& items);
  std::string Problem() const;
  sqlite3* db_ = nullptr;
};

// The current time in UTC as "YYYY-MM-DD HH:MM:SS".
std::string NowText();
