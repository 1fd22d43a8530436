#include "platform/raster/axis_weights.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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

// Reading a copy reduced by 2^shift: each destination pixel weighs the copy's
// pixels by how much of their blocks it covers, the last block holding what is
// left of the source.
TEST(AxisWeights, ReducedCopyWeighsBlocksByTheSourceCovered) {
  struct Case {
    std::uint32_t source, dest;
    unsigned shift;
    std::uint32_t d;
    std::uint32_t first;
    std::vector<double> shares;  // of kWeightOne
  };
  const Case cases[] = {
      {10, 2, 1, 0, 0, {2.0 / 5, 2.0 / 5, 1.0 / 5}},  // blocks 0, 1 whole, half of block 2
      {10, 2, 1, 1, 2, {1.0 / 5, 2.0 / 5, 2.0 / 5}},
      {9, 2, 1, 1, 2, {3.0 / 9, 4.0 / 9, 2.0 / 9}},       // block 4 is the single last pixel
      {64, 4, 2, 3, 12, {0.25, 0.25, 0.25, 0.25}},        // blocks aligned with the pixel
      {100, 3, 3, 1, 4, {0.20, 0.24, 0.24, 0.24, 0.08}},  // source [33.3, 66.7) over 8-blocks
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.source) + " -> " + std::to_string(c.dest) + " shift " +
                 std::to_string(c.shift) + " pixel " + std::to_string(c.d));
    const AxisWeights w = BuildAxisWeights(c.source, c.dest, c.d, c.d + 1, c.shift);
    ASSERT_EQ(w.taps.size(), 1u);
    EXPECT_EQ(w.taps[0].first, c.first);
    ASSERT_EQ(w.taps[0].count, c.shares.size());
    std::uint64_t sum = 0;
    for (std::size_t k = 0; k < c.shares.size(); ++k) {
      const double weight = w.weights[w.taps[0].offset + k];
      EXPECT_NEAR(weight, c.shares[k] * kWeightOne, 1.0) << "tap " << k;
      sum += w.weights[w.taps[0].offset + k];
    }
    EXPECT_EQ(sum, kWeightOne);
  }
  // A reduced copy is only read when every destination pixel covers a whole block.
  EXPECT_TRUE(BuildAxisWeights(9, 5, 0, 5, 1).taps.empty());
  EXPECT_TRUE(BuildAxisWeights(100, 3, 0, 3, 6).taps.empty());
  EXPECT_EQ(BuildAxisWeights(8, 4, 0, 4, 1).taps.size(), 4u);
}

// Across lengths and shifts, runs of a reduced copy sum to one and stay inside it.
TEST(AxisWeights, ReducedCopyRunsSumToOneAndStayInsideTheCopy) {
  for (std::uint32_t source : {7u, 64u, 1001u, 4097u}) {
    for (unsigned shift = 1; (std::uint64_t{2} << shift) <= source; ++shift) {
      const std::uint32_t reduced = (source + (1u << shift) - 1) >> shift;
      for (std::uint32_t dest : {1u, 2u, 3u, source >> (shift + 1), source >> shift}) {
        if (dest == 0 || (std::uint64_t{dest} << shift) > source) continue;
        SCOPED_TRACE(std::to_string(source) + " -> " + std::to_string(dest) + " shift " +
                     std::to_string(shift));
        const AxisWeights w = BuildAxisWeights(source, dest, 0, dest, shift);
        ASSERT_EQ(w.taps.size(), dest);
        for (const AxisTaps& t : w.taps) {
          ASSERT_LE(t.first + t.count, reduced);
          std::uint64_t sum = 0;
          for (std::uint32_t k = 0; k < t.count; ++k) sum += w.weights[t.offset + k];
          ASSERT_EQ(sum, kWeightOne);
        }
        EXPECT_EQ(w.sourceEnd, reduced);
      }
    }
  }
}

}  // namespace
}  // namespace tavik
