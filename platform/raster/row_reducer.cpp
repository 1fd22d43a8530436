#include "platform/raster/row_reducer.h"

#include <algorithm>
#include <cstring>

#include "platform/raster/page_pyramid.h"

namespace tavik {
namespace {

constexpr std::uint64_t kLaneBytes = 0x00FF00FF00FF00FFull;

// Sets (first row of a block) or adds the sums of each run of 2^shift pixels
// of `row` (Channels bytes each) into `sums`, the last run holding what is left
// of the row.
template <std::size_t Channels, bool First>
void AddRuns(const std::uint8_t* row, std::uint32_t width, unsigned shift, std::uint32_t* sums) {
  const std::uint32_t run = std::uint32_t{1} << shift;
  const std::uint32_t whole = width >> shift;
  for (std::uint32_t x = 0; x < whole; ++x) {
    const std::uint8_t* p = row + (std::size_t{x} << shift) * Channels;
    std::uint32_t total[Channels] = {};
    for (std::uint32_t i = 0; i < run; ++i) {
      for (std::size_t c = 0; c < Channels; ++c) total[c] += p[i * Channels + c];
    }
    std::uint32_t* s = sums + std::size_t{x} * Channels;
    for (std::size_t c = 0; c < Channels; ++c) s[c] = First ? total[c] : s[c] + total[c];
  }
  if ((width & (run - 1)) != 0) {
    std::uint32_t* s = sums + std::size_t{whole} * Channels;
    std::uint32_t total[Channels] = {};
    for (std::uint32_t x = whole << shift; x < width; ++x) {
      for (std::size_t c = 0; c < Channels; ++c) total[c] += row[std::size_t{x} * Channels + c];
    }
    for (std::size_t c = 0; c < Channels; ++c) s[c] = First ? total[c] : s[c] + total[c];
  }
}

// 32-bit pixels halved: each pair of pixels' channel sums, two 16-bit lanes a
// word (channels 0 and 2, then 1 and 3), from one 64-bit load.
template <bool First>
void AddPairs(const std::uint8_t* row, std::uint32_t pairs, std::uint32_t* sums) {
  for (std::uint32_t x = 0; x < pairs; ++x) {
    std::uint64_t two;
    std::memcpy(&two, row + std::size_t{x} * 8, 8);
    const std::uint64_t even = two & kLaneBytes;
    const std::uint64_t odd = (two >> 8) & kLaneBytes;
    const auto evenSum = static_cast<std::uint32_t>(even + (even >> 32));
    const auto oddSum = static_cast<std::uint32_t>(odd + (odd >> 32));
    sums[2 * x] = First ? evenSum : sums[2 * x] + evenSum;
    sums[2 * x + 1] = First ? oddSum : sums[2 * x + 1] + oddSum;
  }
}

// The lanes of AddPairs' sums over `area` pixels (2 or 4), rounded to nearest,
// back into 32-bit pixels.
void EmitPairs(const std::uint32_t* sums, std::uint32_t pairs, unsigned areaBits,
               std::uint8_t* out) {
  const std::uint32_t half = (std::uint32_t{1} << (areaBits - 1)) * 0x00010001u;
  for (std::uint32_t x = 0; x < pairs; ++x) {
    const std::uint32_t even = ((sums[2 * x] + half) >> areaBits) & 0x00FF00FFu;
    const std::uint32_t odd = ((sums[2 * x + 1] + half) >> areaBits) & 0x00FF00FFu;
    const std::uint32_t word = even | (odd << 8);
    std::memcpy(out + std::size_t{x} * 4, &word, 4);
  }
}

}  // namespace

bool RowReducer::Handles(PixelFormat format, unsigned shift) {
  return format != PixelFormat::Bilevel && shift > 0 && shift <= kMaxShift;
}

RowReducer::RowReducer(DecodedPage& level, std::uint32_t width, std::uint32_t height,
                       unsigned shift, std::vector<std::uint32_t>& sums)
    : level_(level),
      width_(width),
      height_(height),
      shift_(shift),
      channels_(UnpackedChannels(level.format)),
      pairs_(shift == 1 && channels_ == 4),
      sums_(sums) {
  sums_.resize(std::size_t{LevelLength(width, shift)} * channels_);
}

void RowReducer::AddRow(const std::uint8_t* row) {
  if (rowsAdded_ >= height_) return;
  const bool first = rowsInBlock_ == 0;
  if (pairs_) {
    const std::uint32_t pairs = width_ / 2;
    first ? AddPairs<true>(row, pairs, sums_.data()) : AddPairs<false>(row, pairs, sums_.data());
    // An odd last pixel keeps its own four sums after the pairs'.
    if ((width_ & 1) != 0) {
      const std::uint8_t* p = row + std::size_t{pairs} * 8;
      std::uint32_t* s = sums_.data() + std::size_t{pairs} * 2;
      for (std::size_t c = 0; c < 4; ++c) s[c] = first ? p[c] : s[c] + p[c];
    }
  } else if (channels_ == 1) {
    first ? AddRuns<1, true>(row, width_, shift_, sums_.data())
          : AddRuns<1, false>(row, width_, shift_, sums_.data());
  } else {
    first ? AddRuns<4, true>(row, width_, shift_, sums_.data())
          : AddRuns<4, false>(row, width_, shift_, sums_.data());
  }
  ++rowsAdded_;
  ++rowsInBlock_;
  if (rowsInBlock_ == (std::uint32_t{1} << shift_) || rowsAdded_ == height_) Emit();
}

// Each level pixel is the mean over the page area its block covers, rounded to
// nearest; whole blocks cover 2^(2 shift) pixels, so their mean is a shift.
void RowReducer::Emit() {
  const std::uint32_t y = (rowsAdded_ - 1) >> shift_;
  std::uint8_t* out = level_.row(y);
  const std::uint32_t run = std::uint32_t{1} << shift_;
  const std::uint32_t rest = width_ & (run - 1);  // pixels of a last, narrower block
  std::size_t whole = std::size_t{width_ >> shift_} * channels_;  // sums of whole-width blocks
  const std::uint32_t* sums = sums_.data();
  if (pairs_) {
    // Two rows or the last one alone: the area is 4 or 2, a shift either way.
    EmitPairs(sums, width_ / 2, rowsInBlock_ == 2 ? 2 : 1, out);
    out += std::size_t{width_ / 2} * 4;
    sums += std::size_t{width_ / 2} * 2;
    whole = 0;
  } else if (rowsInBlock_ == run) {
    const std::uint32_t half = std::uint32_t{1} << (2 * shift_ - 1);
    const unsigned bits = 2 * shift_;
    for (std::size_t i = 0; i < whole; ++i) {
      out[i] = static_cast<std::uint8_t>((sums[i] + half) >> bits);
    }
  } else {
    const std::uint32_t area = rowsInBlock_ << shift_;
    for (std::size_t i = 0; i < whole; ++i) {
      out[i] = static_cast<std::uint8_t>((sums[i] + area / 2) / area);
    }
  }
  if (rest != 0) {
    const std::uint32_t area = rowsInBlock_ * rest;
    for (std::size_t c = 0; c < channels_; ++c) {
      out[whole + c] = static_cast<std::uint8_t>((sums[whole + c] + area / 2) / area);
    }
  }
  rowsInBlock_ = 0;
}

}  // namespace tavik
