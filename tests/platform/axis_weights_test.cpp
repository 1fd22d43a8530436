#include "platform/axis_weights.h"

#include <gtest/gtest.h>

#include <string>

namespace tavik {
namespace {

// Every destination pixel's weights sum to exactly one and read only source
// pixels; a partial span is exactly the matching slice of the whole span.
TEST(AxisWeights, RunsSumToOneStayInsideTheSourceAndSliceConsistently) {
  const std::pair<std::uint32_t, std::uint32_t> lengths[] = {
      {1, 1}, {1, 9}, {9, 1}, {7, 3}, {3, 7}, {100, 100}, {1000, 7}, {7, 1000}, {4096, 4095}};
  for (const auto& [source, dest] : lengths) {
    SCOPED_TRACE(std::to_string(source) + " -> " + std::to_string(dest));
    const AxisWeights whole = BuildAxisWeights(source, dest, 0, dest);
    ASSERT_EQ(whole.taps.size(), dest);
    for (const AxisTaps& t : whole.taps) {
      ASSERT_GE(t.count, 1u);
      ASSERT_LE(t.first + t.count, source);
      std::uint64_t sum = 0;
      for (std::uint32_t k = 0; k < t.count; ++k) sum += whole.weights[t.offset + k];
      ASSERT_EQ(sum, kWeightOne);
    }
    const std::uint32_t begin = dest / 3, end = dest - dest / 4;
    const AxisWeights part = BuildAxisWeights(source, dest, begin, end);
    ASSERT_EQ(part.taps.size(), end - begin);
    for (std::uint32_t d = begin; d < end; ++d) {
      const AxisTaps& a = whole.taps[d];
      const AxisTaps& b = part.taps[d - begin];
      ASSERT_EQ(a.first, b.first);
      ASSERT_EQ(a.count, b.count);
      for (std::uint32_t k = 0; k < a.count; ++k) {
        ASSERT_EQ(whole.weights[a.offset + k], part.weights[b.offset + k]);
      }
      ASSERT_GE(b.first, part.sourceBegin);
      ASSERT_LE(b.first + b.count, part.sourceEnd);
    }
  }
}

// The largest stretch and the largest shrink keep their arithmetic in range.
TEST(AxisWeights, ExtremeLengthsDoNotOverflow) {
  constexpr std::uint32_t kMaxDest = 0x7FFFFFFFu;
  const AxisWeights up = BuildAxisWeights(3, kMaxDest, kMaxDest - 2, kMaxDest);
  ASSERT_EQ(up.taps.size(), 2u);
  EXPECT_EQ(up.taps.back().first, 2u);  // the last pixel holds the edge
  const AxisWeights down = BuildAxisWeights(0xFFFFFFFFu, kMaxDest, kMaxDest - 1, kMaxDest);
  ASSERT_EQ(down.taps.size(), 1u);
  EXPECT_EQ(down.taps[0].first + down.taps[0].count, 0xFFFFFFFFu);
}

}  // namespace
}  // namespace tavik
