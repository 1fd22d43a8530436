// Decoded pages kept at hand around the page shown: the one before it and the
// one after it, within a byte budget. Lives on the codec's thread only.
#pragma once

#include <cstdint>
#include <map>
#include <optional>

#include "platform/tiff/tiff_page_reader.h"

namespace tavik {

// Bytes the neighbours of the page shown may take together. Large enough for
// the previous and next page of any scanned document or photo, small enough
// that a desktop user never feels it.
inline constexpr std::uint64_t kNeighbourCacheBytes = std::uint64_t{256} << 20;

class PageCache {
 public:
  explicit PageCache(std::uint64_t budgetBytes) : budget_(budgetBytes) {}

  void Put(std::uint32_t index, PageOutcome outcome);
  // Moves the page out of the cache; nullopt when it is not held.
  std::optional<PageOutcome> Take(std::uint32_t index);
  bool Holds(std::uint32_t index) const { return pages_.contains(index); }
  // The page held, left in the cache; null when it is not held.
  const PageOutcome* Find(std::uint32_t index) const {
    const auto it = pages_.find(index);
    return it == pages_.end() ? nullptr : &it->second;
  }

  // Keeps only the neighbours of `active` (and `active` itself, about to be
  // taken) and, when they pass the budget, lets the previous page go before
  // the next.
  void KeepAround(std::uint32_t active);

  // Bytes the budget still allows for more neighbours.
  std::uint64_t Room() const;

 private:
  // Bytes held by pages other than `except`.
  std::uint64_t HeldBytes(std::optional<std::uint32_t> except = std::nullopt) const;

  std::uint64_t budget_;
  std::map<std::uint32_t, PageOutcome> pages_;
};

}  // namespace tavik
