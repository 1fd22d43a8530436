#include "platform/raster/axis_weights.h"

#include <algorithm>

namespace tavik {
namespace {

// Destination pixel d covers source positions [d * S / D, (d + 1) * S / D). In
// units of 1/D source pixel that is [d * S, d * S + S), all integers, so the
// coverage of each source pixel is exact. The weights come from rounding the
// running coverage, which keeps each weight within one unit of its true value
// and makes the run sum to exactly kWeightOne.
//
// With a block shift, each pixel read stands for 2^shift source pixels (the last
// one for what is left of the source), as in a reduced copy of the page. The
// coverage is still measured in source positions, so a reduced copy is weighed
// by how much of each of its blocks the destination pixel really covers.
void AddBoxTaps(std::uint64_t source, std::uint64_t dest, std::uint64_t d, unsigned blockShift,
                AxisWeights& out) {
  const std::uint64_t begin = d * source;  // < 2^63: d < dest < 2^31, source < 2^32
  const std::uint64_t end = begin + source;
  const std::uint64_t block = dest << blockShift;  // one block in units of 1/D; <= source * dest
  const std::uint64_t firstPixel = begin / block;
  const std::uint64_t lastPixel = (end - 1) / block;
  AxisTaps taps{static_cast<std::uint32_t>(firstPixel),
                static_cast<std::uint32_t>(lastPixel - firstPixel + 1), out.weights.size()};
  std::uint64_t covered = 0;
  std::uint64_t givenWeight = 0;
  for (std::uint64_t pixel = firstPixel; pixel <= lastPixel; ++pixel) {
    const std::uint64_t lo = std::max(begin, pixel * block);
    const std::uint64_t hi = std::min(end, (pixel + 1) * block);
    covered += hi - lo;
    const std::uint64_t runningWeight = (covered * kWeightOne + source / 2) / source;
    out.weights.push_back(static_cast<std::uint32_t>(runningWeight - givenWeight));
    givenWeight = runningWeight;
  }
  out.taps.push_back(taps);
}

// Linear interpolation between source pixel centres. The centre of destination
// pixel d sits at source position (d + 0.5) * S / D - 0.5 = ((2d + 1) * S - D) / 2D;
// positions before the first centre or after the last take the edge pixel.
void AddLinearTaps(std::int64_t source, std::int64_t dest, std::int64_t d, AxisWeights& out) {
  const std::int64_t numerator = (2 * d + 1) * source - dest;  // |.| < 2^63: source < dest < 2^31
  const std::int64_t denominator = 2 * dest;
  const std::size_t offset = out.weights.size();
  if (numerator <= 0) {
    out.taps.push_back({0, 1, offset});
    out.weights.push_back(kWeightOne);
    return;
  }
  const std::int64_t left = numerator / denominator;
  const std::int64_t fraction = numerator % denominator;
  const auto rightWeight = static_cast<std::uint32_t>(
      (fraction * std::int64_t{kWeightOne} + denominator / 2) / denominator);
  if (left >= source - 1 || rightWeight == 0) {
    out.taps.push_back({static_cast<std::uint32_t>(std::min(left, source - 1)), 1, offset});
    out.weights.push_back(kWeightOne);
  } else if (rightWeight == kWeightOne) {
    out.taps.push_back({static_cast<std::uint32_t>(left + 1), 1, offset});
    out.weights.push_back(kWeightOne);
  } else {
    out.taps.push_back({static_cast<std::uint32_t>(left), 2, offset});
    out.weights.push_back(kWeightOne - rightWeight);
    out.weights.push_back(rightWeight);
  }
}

}  // namespace

AxisWeights BuildAxisWeights(std::uint32_t sourceLength, std::uint32_t destLength,
                             std::uint32_t spanBegin, std::uint32_t spanEnd, unsigned blockShift) {
  AxisWeights out;
  if (sourceLength == 0 || destLength == 0 || spanBegin >= spanEnd) return out;
  if (blockShift > 0) {
    // Reading a reduced copy: only shrinking, by at least one block per pixel.
    if (blockShift >= 32 || (std::uint64_t{destLength} << blockShift) > sourceLength) return out;
    out.taps.reserve(spanEnd - spanBegin);
    for (std::uint32_t d = spanBegin; d < spanEnd; ++d) {
      AddBoxTaps(sourceLength, destLength, d, blockShift, out);
    }
    out.sourceBegin = out.taps.front().first;
    out.sourceEnd = out.taps.back().first + out.taps.back().count;
    return out;
  }
  out.taps.reserve(spanEnd - spanBegin);
  for (std::uint32_t d = spanBegin; d < spanEnd; ++d) {
    if (destLength == sourceLength) {
      out.taps.push_back({d, 1, out.weights.size()});
      out.weights.push_back(kWeightOne);
    } else if (destLength < sourceLength) {
      AddBoxTaps(sourceLength, destLength, d, 0, out);
    } else {
      AddLinearTaps(sourceLength, destLength, d, out);
    }
  }
  out.sourceBegin = out.taps.front().first;
  for (const AxisTaps& t : out.taps) {
    out.sourceBegin = std::min(out.sourceBegin, t.first);
    out.sourceEnd = std::max(out.sourceEnd, t.first + t.count);
  }
  return out;
}

}  // namespace tavik
