// Item pages kept in memory once written, shared by the serving threads, for as long as the
// site's clock and the catalog leave their bytes as they are: a kept page costs no query and no
// formatting, and is byte for byte the page that would be written afresh.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "catalog/catalog.h"
#include "pages/pages.h"
#include "threads.h"

class PageCache {
 public:
  static const size_t DEFAULT_BYTES = size_t{64} << 20;
  explicit PageCache(size_t byteBudget = DEFAULT_BYTES);
  PageCache(const PageCache&) = delete;
  PageCache& operator=(const PageCache&) = delete;

  // The page kept under `key` if it holds at `now` and was written from catalog `generation`.
  bool Find(int64_t key, SiteTime now, uint64_t generation, Page& page);
  // Keeps the page (a page that holds over no span of time is not kept).
  void Keep(int64_t key, const Page& page, uint64_t generation);
  // The catalog as pages are written from it now; every page written before a change is stale.
  uint64_t generation() const { return generation_.load(std::memory_order_acquire); }
  void CatalogChanged() { generation_.fetch_add(1, std::memory_order_acq_rel); }

 private:
  struct Entry {
    int status = 200;
    const char* contentType = nullptr;
    std::shared_ptr<const std::string> body;  // copied out after the shard's lock is let go
    SiteTime from = 0, through = 0;
    uint64_t generation = 0;
  };
  // Pages are spread over shards by key, so that threads seldom wait for one another; a shard
  // holds enough pages to be looked up by hash rather than walked.
  struct Shard {
    Mutex mutex;
    std::unordered_map<int64_t, Entry> entries;
    size_t bytes = 0;
  };
  static const int SHARDS = 16;
  Shard& ShardOf(int64_t key) { return shards_[static_cast<uint64_t>(key) % SHARDS]; }

  Shard shards_[SHARDS];
  size_t shardBudget_;
  std::atomic<uint64_t> generation_{0};
};

// One serving thread's use of the shared cache. Its own catalog connection tells when another
// connection (an import) has changed the catalog, which makes every kept page stale. Asking costs
// a read transaction (several system calls, more than the request itself), so a thread asks at
// most once every `recheckMs`: a change shows on kept pages that much later.
class PageCacheView {
 public:
  static const int DEFAULT_RECHECK_MS = 10;
  PageCacheView(PageCache& cache, Catalog& catalog, int recheckMs = DEFAULT_RECHECK_MS);
  Page ItemPage(PageContext& context, int64_t itemId);

 private:
  // The catalog's generation for this request; false when it cannot be told (nothing is kept then).
  bool Generation(uint64_t& generation);

  PageCache& cache_;
  Statement dataVersion_;
  int recheckMs_;
  int64_t seen_ = -1;
  int64_t nextCheckMs_ = 0;
};

// The item page, from the context's cache when it has one.
Page CachedItemPage(PageContext& context, int64_t itemId);
