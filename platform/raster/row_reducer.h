// A reduced level of a page built while the page's rows are produced, one row at
// a time, without the page ever being held: each row is added into running
// sums and every 2^shift rows give one row of the level. The pixels are exactly
// those of BuildReducedLevel(page, width, height, 0, shift).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/raster/decoded_page.h"

namespace tavik {

class RowReducer {
 public:
  // Deepest reduction whose sums fit the 32-bit counters used here.
  static constexpr unsigned kMaxShift = 12;

  // Whether rows of `format` reduced by 2^shift can be built here (grey and
  // 32-bit pages, 0 < shift <= kMaxShift).
  static bool Handles(PixelFormat format, unsigned shift);

  // Builds level `shift` of a page of width x height pixels of `format` (see
  // Handles) into `level`, which must be LevelLength(width, shift) x
  // LevelLength(height, shift) pixels of `format` and outlive the reducer.
  // `sums` is working space, sized and overwritten here: a caller reducing
  // block after block passes the same one to each, so no block allocates.
  RowReducer(DecodedPage& level, std::uint32_t width, std::uint32_t height, unsigned shift,
             std::vector<std::uint32_t>& sums);

  // The page's next row: `width` pixels of its format. The level's row is
  // written once its last page row has been added.
  void AddRow(const std::uint8_t* row);

 private:
  void Emit();

  DecodedPage& level_;
  std::uint32_t width_;
  std::uint32_t height_;
  unsigned shift_;
  std::size_t channels_;
  bool pairs_;  // 32-bit pixels halved: sums of pixel pairs kept two channels a word
  std::uint32_t rowsAdded_ = 0;  // page rows so far
  std::uint32_t rowsInBlock_ = 0;
  std::vector<std::uint32_t>&
      sums_;  // per level pixel and channel; each block's first row sets them
};

}  // namespace tavik
