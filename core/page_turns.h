// The quarter turns the user gave the pages of the open file, clockwise, each
// page's own. Turning "this and the following pages" is kept as one step from
// that page on, so it costs the same on a file of ten pages or of millions.
#pragma once

#include <cstdint>
#include <map>

namespace tavik {

class PageTurns {
 public:
  // Quarter turns clockwise of `page`, 0..3.
  int Of(std::uint32_t page) const;
  // Turns `page` alone by `quarters` (negative counts counter-clockwise).
  void Turn(std::uint32_t page, int quarters);
  // Turns `page` and every page after it by `quarters`.
  void TurnFrom(std::uint32_t page, int quarters);
  // Forgets every turn (another file was loaded).
  void Clear();
  // Forgets the turns of pages from `count` on (the file now has `count` pages).
  void KeepFirst(std::uint32_t count);

 private:
  std::map<std::uint32_t, int> pages_;  // turns of single pages
  std::map<std::uint32_t, int> from_;   // turns of a page and all after it
};

}  // namespace tavik
