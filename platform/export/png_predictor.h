// The PNG predictors a PDF's Flate stream may carry (/Predictor 15): each row
// is given the filter that leaves it smallest by the usual measure (the least
// sum of the filtered bytes taken as signed), which lets deflate find the
// repeats of photos and smooth scans.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tavik {

class PngPredictor {
 public:
  // Rows of `rowBytes` bytes, `pixelBytes` bytes a pixel (1 for pixels under
  // a byte).
  PngPredictor(std::size_t rowBytes, std::size_t pixelBytes);

  // The next row, filtered: its filter type, then `rowBytes` bytes.
  const std::vector<std::uint8_t>& Filter(const std::uint8_t* row);

 private:
  std::size_t rowBytes_;
  std::size_t pixelBytes_;
  std::vector<std::uint8_t> previous_;  // the row before, unfiltered (zeros before the first)
  std::vector<std::uint8_t> out_;
  std::vector<std::uint8_t> trial_;
};

}  // namespace tavik
