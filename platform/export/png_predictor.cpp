/*
 * Chooses a PNG filter for each row: all five types are applied into a scratch buffer, each
 * scored, and the cheapest kept by swapping buffers rather than copying. The unfiltered row then
 * becomes the next row's up row, so rows must come in image order and a new predictor is needed
 * per image.
 */
#include "platform/export/png_predictor.h"

#include <cstdlib>
#include <cstring>

namespace tavik {
namespace {

enum Filter : std::uint8_t { kNone = 0, kSub = 1, kUp = 2, kAverage = 3, kPaeth = 4 };

std::uint8_t Paeth(int left, int up, int upLeft) {
  // The prediction is the neighbour nearest p, ties going to left then up: left 10, up 20, upLeft
  // 15 gives p 15, distances 5, 5 and 0, so upLeft.
  const int p = left + up - upLeft;
  const int pa = std::abs(p - left);
  const int pb = std::abs(p - up);
  const int pc = std::abs(p - upLeft);
  if (pa <= pb && pa <= pc) return static_cast<std::uint8_t>(left);
  return static_cast<std::uint8_t>(pb <= pc ? up : upLeft);
}

// The measure of a filtered byte: its distance from 0 taken as signed.
inline std::uint32_t Cost(std::uint8_t value) {
  // Byte 250 counts as -6 and costs 6; 128 costs 128.
  return value < 128 ? value : 256u - value;
}

// Filters `row` by `filter` into out[1..], returning the measure. One loop a
// filter, the bytes without a left neighbour first: this runs for every row
// of every page.
std::uint64_t Apply(std::uint8_t filter, const std::uint8_t* row, const std::uint8_t* up,
                    std::size_t bytes, std::size_t bpp, std::uint8_t* out) {
  std::uint64_t sum = 0;
  out[0] = filter;
  std::uint8_t* o = out + 1;
  // The first bpp bytes have no left neighbour and use 0 for left and upLeft; lead is capped at
  // bytes so a row shorter than one pixel is not overrun.
  const std::size_t lead = bpp < bytes ? bpp : bytes;
  auto put = [&](std::size_t i, int predicted) {
    const auto value = static_cast<std::uint8_t>(row[i] - predicted);
    o[i] = value;
    sum += Cost(value);
  };
  switch (filter) {
    case kSub:
      for (std::size_t i = 0; i < lead; ++i) put(i, 0);
      for (std::size_t i = lead; i < bytes; ++i) put(i, row[i - bpp]);
      break;
    case kUp:
      for (std::size_t i = 0; i < bytes; ++i) put(i, up[i]);
      break;
    case kAverage:
      for (std::size_t i = 0; i < lead; ++i) put(i, up[i] / 2);
      // The sum is taken in int, so it does not wrap: 200 and 100 predict 150.
      for (std::size_t i = lead; i < bytes; ++i) put(i, (row[i - bpp] + up[i]) / 2);
      break;
    case kPaeth:
      for (std::size_t i = 0; i < lead; ++i) put(i, up[i]);
      for (std::size_t i = lead; i < bytes; ++i) put(i, Paeth(row[i - bpp], up[i], up[i - bpp]));
      break;
    default:
      for (std::size_t i = 0; i < bytes; ++i) put(i, 0);
      break;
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
  // Each sum is at most 128 a byte, so the first filter always beats this and fills out_.
  std::uint64_t best = UINT64_MAX;
  for (const std::uint8_t filter : {kNone, kSub, kUp, kAverage, kPaeth}) {
    const std::uint64_t sum =
        Apply(filter, row, previous_.data(), rowBytes_, pixelBytes_, trial_.data());
    // Strict less keeps the earlier filter on a tie, so None wins ties.
    if (sum < best) {
      best = sum;
      out_.swap(trial_);
    }
  }
  // Kept unfiltered, since every filter predicts from the row's original bytes.
  std::memcpy(previous_.data(), row, rowBytes_);
  return out_;
}

}  // namespace tavik
