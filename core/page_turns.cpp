/*
 * Stores quarter turns in two sorted maps, one for single pages and one for turns that reach from
 * a page to the end. Of adds a page's own entry to every onward entry keyed at or below it.
 */
#include "core/page_turns.h"

namespace tavik {
namespace {

int Quarters(int turns) {
  // Maps any count into 0..3, negatives too: -1 gives ((-1 % 4) + 4) % 4 = 3.
  return ((turns % 4) + 4) % 4;
}

}  // namespace

int PageTurns::Of(std::uint32_t page) const {
  int turns = 0;
  if (const auto it = pages_.find(page); it != pages_.end()) turns += it->second;
  for (auto it = from_.begin(); it != from_.end() && it->first <= page; ++it) turns += it->second;
  return Quarters(turns);
}

void PageTurns::Turn(std::uint32_t page, int quarters) {
  const int turns = Quarters(pages_[page] + quarters);
  if (turns == 0) {
    pages_.erase(page);
  } else {
    pages_[page] = turns;
  }
}

void PageTurns::TurnFrom(std::uint32_t page, int quarters) {
  const int turns = Quarters(from_[page] + quarters);
  if (turns == 0) {
    from_.erase(page);
  } else {
    from_[page] = turns;
  }
}

void PageTurns::Clear() {
  pages_.clear();
  from_.clear();
}

void PageTurns::KeepFirst(std::uint32_t count) {
  pages_.erase(pages_.lower_bound(count), pages_.end());
  from_.erase(from_.lower_bound(count), from_.end());
}

}  // namespace tavik
