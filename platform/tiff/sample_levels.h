// Stored TIFF samples of any type libtiff reads (unsigned and signed integers
// of 1 to 64 bits, IEEE floats of 16, 24, 32 and 64 bits), as 8-bit levels.
//
// Integers are scaled by value: 0 (or a signed type's most negative value) is
// level 0 and the type's largest value level 255, rounded to nearest, so a
// 12-bit 4095 and an 8-bit 255 are both 255 and a 12-bit 2048 is 128. Floats
// are scaled from `low` to `high` (the file's SMinSampleValue and
// SMaxSampleValue, else 0 and 1) and clamped; NaN gives the level the caller
// names (the one that shows black in its colour model).
//
// Rows are as libtiff hands them out after decoding: 8, 16, 24, 32 and 64-bit
// samples in the machine's byte order, other widths packed most significant
// bit first.
#pragma once

#include <cstdint>

namespace tavik {

struct SampleType {
  std::uint16_t bits = 8;
  std::uint16_t format = 1;  // SAMPLEFORMAT_UINT, _INT, _IEEEFP (VOID reads as UINT)
  double low = 0.0;          // floats: the value shown as level 0
  double high = 1.0;         // floats: the value shown as level 255
};

// Whether ReadLevels reads samples of this type.
bool LevelsSupported(const SampleType& type);

// Where the samples of one channel lie in a stored row: sample i of the run is
// sample number `first + i * step` counted from the row's start.
struct SampleRun {
  std::uint64_t first = 0;
  std::uint32_t step = 1;
};

// Writes the levels of `count` samples of `run` in `row` to `levels`.
void ReadLevels(const SampleType& type, const std::uint8_t* row, SampleRun run, std::uint32_t count,
                std::uint8_t nanLevel, std::uint8_t* levels);

// Writes `count` unsigned samples of at most 16 bits as they are stored (the
// indices of a palette page).
void ReadIndices(std::uint16_t bits, const std::uint8_t* row, SampleRun run, std::uint32_t count,
                 std::uint16_t* indices);

}  // namespace tavik
