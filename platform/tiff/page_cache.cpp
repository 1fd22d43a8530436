/*
 * Holds decoded page outcomes by page index, trimmed to the page shown and its two neighbours
 * within a byte budget. Put adds or replaces, Take moves an outcome out, KeepAround prunes, and
 * Room tells how many more bytes may be added.
 */
#include "platform/tiff/page_cache.h"

#include <utility>

namespace tavik {

void PageCache::Put(std::uint32_t index, PageOutcome outcome) {
  // A second Put for the same index replaces the first.
  pages_.insert_or_assign(index, std::move(outcome));
}

std::optional<PageOutcome> PageCache::Take(std::uint32_t index) {
  auto it = pages_.find(index);
  if (it == pages_.end()) return std::nullopt;
  PageOutcome outcome = std::move(it->second);
  pages_.erase(it);
  return outcome;
}

void PageCache::KeepAround(std::uint32_t active) {
  std::erase_if(pages_, [active](const auto& entry) {
    const std::uint32_t index = entry.first;
    // Example: active 5 keeps 4, 5 and 6 and drops everything else.
    return index != active && index + 1 != active && index != active + 1;
  });
  // Reading goes forward more often than back.
  if (HeldBytes(active) > budget_ && active > 0) pages_.erase(active - 1);
  if (HeldBytes(active) > budget_) pages_.erase(active + 1);
}

std::uint64_t PageCache::Room() const {
  const std::uint64_t held = HeldBytes();
  // Counts every page, the active one included, and gives 0 rather than a wrapped value once the
  // budget is reached.
  return held >= budget_ ? 0 : budget_ - held;
}

std::uint64_t PageCache::HeldBytes(std::optional<std::uint32_t> except) const {
  std::uint64_t bytes = 0;
  for (const auto& [index, outcome] : pages_) {
    if (index != except) bytes += outcome.Bytes();
  }
  return bytes;
}

}  // namespace tavik
