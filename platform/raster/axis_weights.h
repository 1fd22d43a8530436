// Resampling weights along one axis of a scaled draw: for each destination pixel
// of the visible span, the run of source pixels that feeds it and their weights.
//
// Shrinking uses exact box coverage (each destination pixel averages the source
// area it covers, so thin strokes of a 1-bit page turn grey instead of vanishing);
// enlarging uses linear interpolation between pixel centres; equal lengths give
// the identity. Only the visible span is computed, so the cost follows what is
// seen, not the stretched length.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tavik {

// Weights are fixed point: the weights of one destination pixel sum to exactly
// kWeightOne, so a flat source stays exactly flat.
inline constexpr int kWeightShift = 16;
inline constexpr std::uint32_t kWeightOne = std::uint32_t{1} << kWeightShift;

struct AxisTaps {
  std::uint32_t first = 0;  // source pixel of the first weight
  std::uint32_t count = 0;  // consecutive source pixels fed in
  std::size_t offset = 0;   // index of the first weight in AxisWeights::weights
};

struct AxisWeights {
  std::vector<AxisTaps> taps;          // one per destination pixel of the span, in order
  std::vector<std::uint32_t> weights;  // all runs, back to back
  std::uint32_t sourceBegin = 0;       // first source pixel any run reads
  std::uint32_t sourceEnd = 0;         // one past the last source pixel any run reads
};

// `sourceLength` source pixels stretched to `destLength` destination pixels;
// weights for destination pixels [spanBegin, spanEnd), counted from the start of
// the stretched run. Requires 0 < sourceLength, 0 < destLength < 2^31 and
// spanBegin <= spanEnd <= destLength.
//
// With `blockShift` > 0 the pixels read are those of a copy reduced by 2^blockShift
// (pixel i averages source pixels [i << blockShift, (i + 1) << blockShift), the
// last one what is left): the weights follow how much of each block a destination
// pixel covers, and first/count index the reduced copy. That copy is only read
// when shrinking by at least one block per destination pixel,
// (destLength << blockShift) <= sourceLength; otherwise the result is empty.
AxisWeights BuildAxisWeights(std::uint32_t sourceLength, std::uint32_t destLength,
                             std::uint32_t spanBegin, std::uint32_t spanEnd,
                             unsigned blockShift = 0);

}  // namespace tavik
