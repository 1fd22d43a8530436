/*
 * An LRU cache: a list, most recently used first, plus a hash index from each key to its list
 * node. Find moves hits to the front; Put evicts from the back until the tile fits, keeping held_
 * as the bytes held.
 */
#include "platform/raster/tile_cache.h"

#include <algorithm>
#include <utility>

namespace tavik {

std::shared_ptr<const DecodedPage> TileCache::Find(const TileKey& key) {
  const auto it = index_.find(key);
  if (it == index_.end()) return nullptr;
  // splice relinks the node without copying it, so the iterator stored in index_ stays valid.
  order_.splice(order_.begin(), order_, it->second);
  return it->second->tile;
}

void TileCache::Put(const TileKey& key, std::shared_ptr<const DecodedPage> tile) {
  if (!tile) return;
  if (const auto it = index_.find(key); it != index_.end()) {
    held_ -= it->second->tile->bytes.size();
    order_.erase(it->second);
    index_.erase(it);
  }
  const std::size_t bytes = tile->bytes.size();
  // Any old tile under this key is already gone, so an oversized tile leaves the key unheld.
  if (bytes > budget_) return;
  while (held_ + bytes > budget_ && !order_.empty()) {
    held_ -= order_.back().tile->bytes.size();
    // Erased from the index before pop_back, which destroys the key read here.
    index_.erase(order_.back().key);
    order_.pop_back();
  }
  order_.push_front({key, std::move(tile)});
  index_.emplace(key, order_.begin());
  held_ += bytes;
}

std::size_t TileCache::CountOfLevel(unsigned level) const {
  return static_cast<std::size_t>(
      std::count_if(order_.begin(), order_.end(),
                    [level](const Entry& entry) { return entry.key.level == level; }));
}

std::vector<std::pair<TileKey, std::shared_ptr<const DecodedPage>>> TileCache::HeldOfLevel(
    unsigned level) const {
  std::vector<std::pair<TileKey, std::shared_ptr<const DecodedPage>>> held;
  for (const Entry& entry : order_) {
    if (entry.key.level == level) held.emplace_back(entry.key, entry.tile);
  }
  return held;
}

}  // namespace tavik
