// The shared cache of written item pages and each serving thread's view of it.
#include "pages/page_cache.h"

#include <chrono>

namespace {

int64_t SteadyMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

PageCache::PageCache(size_t byteBudget) : shardBudget_(byteBudget / SHARDS) {}

bool PageCache::Find(int64_t key, SiteTime now, uint64_t generation, Page& page) {
  Shard& shard = ShardOf(key);
  std::shared_ptr<const std::string> body;
  {
    ScopedLock lock(shard.mutex);
    auto it = shard.entries.find(key);
    if (it == shard.entries.end()) return false;
    const Entry& e = it->second;
    if (e.generation != generation || now < e.from || now > e.through) return false;
    body = e.body;
    page.status = e.status;
    page.contentType = e.contentType;
    page.validFrom = e.from;
    page.validThrough = e.through;
  }
  page.body = *body;
  return true;
}

void PageCache::Keep(int64_t key, const Page& page, uint64_t generation) {
  if (page.validFrom > page.validThrough || page.body.size() > shardBudget_) return;
  auto body = std::make_shared<const std::string>(page.body);
  Shard& shard = ShardOf(key);
  ScopedLock lock(shard.mutex);
  auto it = shard.entries.find(key);
  if (it != shard.entries.end()) {
    shard.bytes -= it->second.body->size();
    shard.entries.erase(it);
  }
  // A full shard starts again from nothing: the pages asked for most come back first.
  if (shard.bytes + body->size() > shardBudget_) {
    shard.entries.clear();
    shard.bytes = 0;
  }
  Entry& e = shard.entries[key];
  e.status = page.status;
  e.contentType = page.contentType;
  e.body = std::move(body);
  e.from = page.validFrom;
  e.through = page.validThrough;
  e.generation = generation;
  shard.bytes += e.body->size();
}

PageCacheView::PageCacheView(PageCache& cache, Catalog& catalog, int recheckMs)
    : cache_(cache), dataVersion_(catalog.db(), "PRAGMA data_version"), recheckMs_(recheckMs) {
  // The catalog as this connection first sees it, before any page is written.
  uint64_t ignored;
  Generation(ignored);
}

bool PageCacheView::Generation(uint64_t& generation) {
  if (!dataVersion_.ok()) return false;
  int64_t now = SteadyMs();
  if (seen_ >= 0 && now < nextCheckMs_) {
    generation = cache_.generation();
    return true;
  }
  nextCheckMs_ = now + recheckMs_;
  dataVersion_.Reset();
  if (!dataVersion_.Step()) {
    dataVersion_.Reset();
    return false;
  }
  int64_t version = dataVersion_.Int(0);
  dataVersion_.Reset();
  // The version moves whenever another connection has committed a change to the catalog.
  if (seen_ >= 0 && version != seen_) cache_.CatalogChanged();
  seen_ = version;
  generation = cache_.generation();
  return true;
}

Page PageCacheView::ItemPage(PageContext& context, int64_t itemId) {
  uint64_t generation;
  if (!Generation(generation)) return ::ItemPage(context, itemId);
  Page page;
  if (cache_.Find(itemId, context.now, generation, page)) return page;
  page = ::ItemPage(context, itemId);
  // A page written while a query failed is replaced by an error page; it is never kept.
  if (!context.queries.failed()) cache_.Keep(itemId, page, generation);
  return page;
}

Page CachedItemPage(PageContext& context, int64_t itemId) {
  return context.cache != nullptr ? context.cache->ItemPage(context, itemId) : ItemPage(context, itemId);
}
