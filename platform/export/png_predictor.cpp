#include "platform/export/png_predictor.h"

#include <cstdlib>
#include <cstring>

namespace tavik {
namespace {

enum Filter : std::uint8_t { kNone = 0, kSub = 1, kUp = 2, kAverage = 3, kPaeth = 4 };

std::uint8_t Paeth(int left, int up, int upLeft) {
  const int p = left + up - upLeft;
  const int pa = std::abs(p - left);
  const int pb = std::abs(p - up);
  const int pc = std::abs(p - upLeft);
  if (pa <= pb && pa <= pc) return static_cast<std::uint8_t>(left);
  return static_cast<std::uint8_t>(pb <= pc ? up : upLeft);
}

// Filters `row` by `filter` into out[1..], returning the measure.
std::uint64_t Apply(std::uint8_t filter, const std::uint8_t* row, const std::uint8_t* up,
                    std::size_t bytes, std::size_t bpp, std::uint8_t* out) {
  std::uint64_t sum = 0;
  out[0] = filter;
  for (std::size_t i = 0; i < bytes; ++i) {
    const int a = i >= bpp ? row[i - bpp] : 0;
    const int b = up[i];
    const int c = i >= bpp ? up[i - bpp] : 0;
    int predicted = 0;
    switch (filter) {
      case kSub:
        predicted = a;
        break;
      case kUp:
        predicted = b;
        break;
      case kAverage:
        predicted = (a + b) / 2;
        break;
      case kPaeth:
        predicted = Paeth(a, b, c);
        break;
      default:
        break;
    }
    const auto value = static_cast<std::uint8_t>(row[i] - predicted);
    out[i + 1] = value;
    sum += value < 128 ? value : 256u - value;
  }
  return sum;
}

}  // namespace

PngPredictor::PngPredictor(std::size_t rowBytes, std::size_t pixelBytes)
    : rowBytes_(rowBytes),
      pixelBytes_(pixelBytes == 0 ? 1 : pixelBytes),
      previous_(rowBytes, 0),
      out_(rowBytes + 1),
      trial_(rowBytes + 1) {}

const std::vector<std::uint8_t>& PngPredictor::Filter(const std::uint8_t* row) {
  std::uint64_t best = UINT64_MAX;
  for (const std::uint8_t filter : {kNone, kSub, kUp, kAverage, kPaeth}) {
    const std::uint64_t sum =
        Apply(filter, row, previous_.data(), rowBytes_, pixelBytes_, trial_.data());
    if (sum < best) {
      best = sum;
      out_.swap(trial_);
    }
  }
  std::memcpy(previous_.data(), row, rowBytes_);
  return out_;
}

}  // namespace tavik
