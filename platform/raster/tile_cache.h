// Decoded tiles of a huge page, kept for the next draws within a byte budget;
// the least recently used go first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/raster/decoded_page.h"

namespace tavik {

// Bytes the tiles of one huge page may hold: a screenful of tiles at any zoom,
// several times over, while far below the page itself.
inline constexpr std::size_t kTileCacheBytes = std::size_t{96} << 20;  // 96 MiB

// A tile of one pyramid level: `level` halvings of the page, and the tile's
// column and row in that level's grid of tiles.
struct TileKey {
  unsigned level = 0;
  std::uint32_t column = 0;
  std::uint32_t row = 0;
  bool operator==(const TileKey&) const = default;
};

class TileCache {
 public:
  explicit TileCache(std::size_t budgetBytes) : budget_(budgetBytes) {}

  // The tile, now the most recently used; null when not held.
  std::shared_ptr<const DecodedPage> Find(const TileKey& key);

  // Holds `tile`, letting the least recently used go until everything fits. A
  // tile larger than the whole budget is not held.
  void Put(const TileKey& key, std::shared_ptr<const DecodedPage> tile);

  // How many tiles of pyramid level `level` the cache holds.
  std::size_t CountOfLevel(unsigned level) const;
  // Every tile held of pyramid level `level`, in no particular order.
  std::vector<std::pair<TileKey, std::shared_ptr<const DecodedPage>>> HeldOfLevel(
      unsigned level) const;

  std::size_t HeldBytes() const { return held_; }
  std::size_t Budget() const { return budget_; }

 private:
  struct KeyHash {
    std::size_t operator()(const TileKey& key) const {
      std::uint64_t h = (std::uint64_t{key.column} << 32) ^ key.row;
      h ^= std::uint64_t{key.level} * 0x9E3779B97F4A7C15ull;
      return static_cast<std::size_t>(h ^ (h >> 29));
    }
  };
  struct Entry {
    TileKey key;
    std::shared_ptr<const DecodedPage> tile;
  };

  std::size_t budget_;
  std::size_t held_ = 0;
  std::list<Entry> order_;  // most recently used first
  std::unordered_map<TileKey, std::list<Entry>::iterator, KeyHash> index_;
};

}  // namespace tavik
