// Single samples of each type to 8-bit levels: scaled by value, not truncated;
// signed from the most negative; floats from their range, clamped, NaN as told.
#include "platform/tiff/sample_levels.h"

#include <gtest/gtest.h>
#include <tiffio.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace tavik {
namespace {

struct Case {
  const char* what;
  SampleType type;
  std::vector<std::uint8_t> row;  // as libtiff hands it out
  std::vector<std::uint8_t> levels;
};

template <typename T>
std::vector<std::uint8_t> Bytes(std::initializer_list<T> values) {
  std::vector<std::uint8_t> out(values.size() * sizeof(T));
  std::size_t i = 0;
  for (T v : values) std::memcpy(out.data() + sizeof(T) * i++, &v, sizeof(T));
  return out;
}

TEST(SampleLevels, ScaledByValue) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const std::vector<Case> cases = {
      // 12 bits packed: 0, 2048, 4095, 15 -> 0, 128 (not 127), 255, 1.
      {"uint12", {12, SAMPLEFORMAT_UINT}, {0x00, 0x08, 0x00, 0xFF, 0xF0, 0x0F}, {0, 128, 255, 1}},
      // 3 bits packed: 0..7 -> multiples of 255/7, rounded.
      {"uint3",
       {3, SAMPLEFORMAT_UINT},
       {0b00000101, 0b00111001, 0b01110111},
       {0, 36, 73, 109, 146, 182, 219, 255}},
      {"uint16",
       {16, SAMPLEFORMAT_UINT},
       Bytes<std::uint16_t>({0, 128, 32768, 65535}),
       {0, 0, 128, 255}},
      {"uint24", {24, SAMPLEFORMAT_UINT}, {0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x80}, {255, 128}},
      {"uint32",
       {32, SAMPLEFORMAT_UINT},
       Bytes<std::uint32_t>({0x80000000u, 0xFFFFFFFFu}),
       {128, 255}},
      {"int8", {8, SAMPLEFORMAT_INT}, Bytes<std::int8_t>({-128, -1, 0, 127}), {0, 127, 128, 255}},
      {"int16", {16, SAMPLEFORMAT_INT}, Bytes<std::int16_t>({-32768, 0, 32767}), {0, 128, 255}},
      {"float32",
       {32, SAMPLEFORMAT_IEEEFP},
       Bytes<float>({0.0f, 0.5f, 1.0f, -3.0f, 9.0f}),
       {0, 128, 255, 0, 255}},
      {"float32 NaN and infinities",
       {32, SAMPLEFORMAT_IEEEFP},
       Bytes<float>({std::nanf(""), INFINITY, -INFINITY}),
       {7, 255, 0}},
      {"float64 range",
       {64, SAMPLEFORMAT_IEEEFP, -100.0, 300.0},
       Bytes<double>({-100.0, 100.0, 300.0, nan}),
       {0, 128, 255, 7}},
      // Half floats: 0, 0.5 (0x3800), 1 (0x3C00), NaN (0x7E00).
      {"float16",
       {16, SAMPLEFORMAT_IEEEFP},
       Bytes<std::uint16_t>({0, 0x3800, 0x3C00, 0x7E00}),
       {0, 128, 255, 7}},
      // 24-bit floats: 0.5 is exponent 62; 1.0 exponent 63.
      {"float24", {24, SAMPLEFORMAT_IEEEFP}, {0x00, 0x00, 0x3E, 0x00, 0x00, 0x3F}, {128, 255}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(LevelsSupported(c.type));
    std::vector<std::uint8_t> got(c.levels.size(), 0xAA);
    ReadLevels(c.type, c.row.data(), {0, 1}, static_cast<std::uint32_t>(got.size()), 7, got.data());
    EXPECT_EQ(got, c.levels);
  }
}

// Every other sample of a row, as one channel of two-sample pixels is read.
TEST(SampleLevels, ReadsOneChannelOfInterleavedSamples) {
  const std::vector<std::uint8_t> row = Bytes<std::uint16_t>({0, 65535, 32768, 0, 65535, 257});
  std::uint8_t second[3] = {};
  ReadLevels({16, SAMPLEFORMAT_UINT}, row.data(), {1, 2}, 3, 0, second);
  EXPECT_EQ(second[0], 255);
  EXPECT_EQ(second[1], 0);
  EXPECT_EQ(second[2], 1);
}

TEST(SampleLevels, RefusesWhatItCannotRead) {
  EXPECT_FALSE(LevelsSupported({8, SAMPLEFORMAT_IEEEFP}));
  EXPECT_FALSE(LevelsSupported({32, SAMPLEFORMAT_COMPLEXIEEEFP}));
  EXPECT_FALSE(LevelsSupported({48, SAMPLEFORMAT_UINT}));
  EXPECT_FALSE(LevelsSupported({0, SAMPLEFORMAT_UINT}));
  EXPECT_TRUE(LevelsSupported({17, SAMPLEFORMAT_INT}));
}

}  // namespace
}  // namespace tavik
