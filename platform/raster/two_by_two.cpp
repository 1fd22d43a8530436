#include "platform/raster/two_by_two.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/raster/premultiplied.h"

namespace tavik {
namespace {

// Page pixels [begin, end) of a row as 0..255 channel values; a bilevel pixel
// is 0 or 255, which weighs exactly as counting white and scaling by 255.
void Unpack(const DecodedPage& page, const std::uint8_t* row, std::uint32_t begin,
            std::uint32_t end, std::uint8_t* out) {
  switch (page.format) {
    case PixelFormat::Bilevel:
      for (std::uint32_t x = begin; x < end; ++x) {
        *out++ = ((row[x >> 3] >> (7 - (x & 7))) & 1) ? 255 : 0;
      }
      return;
    case PixelFormat::Gray8:
      std::memcpy(out, row + begin, end - begin);
      return;
    case PixelFormat::Rgb32:
    case PixelFormat::Argb32:
      std::memcpy(out, row + std::size_t{begin} * 4, std::size_t{end - begin} * 4);
      return;
  }
}

// The hot loops get an AVX2 build beside the baseline one, picked when the
// program loads: on baseline x86-64 a 32-bit multiply per lane is emulated, with
// AVX2 it is one instruction. Other architectures take the plain build, and so
// does a ThreadSanitizer build: the loader runs the picker before the sanitizer
// has started, and the picker's instrumented code then crashes.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__) && !defined(__SANITIZE_THREAD__)
#define TAVIK_HOT_LOOP __attribute__((target_clones("avx2", "default")))
#else
#define TAVIK_HOT_LOOP
#endif

// Each target column's two taps: the first page pixel it reads (counted from the
// first column read) and the weights of that pixel and the next; a single tap
// reads its pixel with the whole weight and the next with none.
struct ColumnTaps {
  std::vector<std::uint32_t> first;
  std::vector<std::uint32_t> weight0;
  std::vector<std::uint32_t> weight1;
};

ColumnTaps FlattenTaps(const AxisWeights& columns) {
  ColumnTaps out;
  for (const AxisTaps& t : columns.taps) {
    out.first.push_back(t.first - columns.sourceBegin);
    out.weight0.push_back(columns.weights[t.offset]);
    out.weight1.push_back(t.count == 2 ? columns.weights[t.offset + 1] : 0);
  }
  return out;
}

// A page row's unpacked channels spread to the target columns. `raw` holds one
// pixel more than the columns read, so the second tap of the last one stays in
// the buffer.
TAVIK_HOT_LOOP
void SpreadTaps(const ColumnTaps& taps, const std::uint8_t* raw, std::size_t channels,
                std::uint32_t* out) {
  const std::size_t count = taps.first.size();
  if (channels == 4) {
    for (std::size_t c = 0; c < count; ++c) {
      const std::uint8_t* in = raw + std::size_t{taps.first[c]} * 4;
      const std::uint32_t w0 = taps.weight0[c], w1 = taps.weight1[c];
      for (std::size_t ch = 0; ch < 4; ++ch) out[c * 4 + ch] = w0 * in[ch] + w1 * in[4 + ch];
    }
    return;
  }
  for (std::size_t c = 0; c < count; ++c) {
    const std::uint8_t* in = raw + taps.first[c];
    out[c] = taps.weight0[c] * in[0] + taps.weight1[c] * in[1];
  }
}

// Page rows spread across the visible target columns, in units of kWeightOne
// (at most 255 * 2^16, so 32 bits hold them). Target rows read page rows in
// rising order, so of the two rows held the lower one is replaced: asking for
// row y + 1 keeps row y.
template <std::size_t Channels>
class SpreadRows {
 public:
  SpreadRows(const DecodedPage& page, const AxisWeights& columns)
      : page_(page),
        columns_(columns),
        taps_(FlattenTaps(columns)),
        raw_(std::size_t{columns.sourceEnd - columns.sourceBegin + 1} * Channels),
        lines_{std::vector<std::uint32_t>(columns.taps.size() * Channels),
               std::vector<std::uint32_t>(columns.taps.size() * Channels)} {}

  const std::uint32_t* Row(std::uint32_t y) {
    for (std::size_t i = 0; i < 2; ++i) {
      if (held_[i] && lineRow_[i] == y) return lines_[i].data();
    }
    std::size_t slot = 0;
    if (held_[0]) slot = !held_[1] || lineRow_[1] < lineRow_[0] ? 1 : 0;
    held_[slot] = true;
    lineRow_[slot] = y;
    Spread(y, lines_[slot].data());
    return lines_[slot].data();
  }

 private:
  void Spread(std::uint32_t y, std::uint32_t* out) {
    Unpack(page_, page_.row(y), columns_.sourceBegin, columns_.sourceEnd, raw_.data());
    SpreadTaps(taps_, raw_.data(), Channels, out);
  }

  const DecodedPage& page_;
  const AxisWeights& columns_;
  ColumnTaps taps_;
  std::vector<std::uint8_t> raw_;  // one page row over the columns read, and a spare pixel
  std::vector<std::uint32_t> lines_[2];
  std::uint32_t lineRow_[2] = {0, 0};
  bool held_[2] = {false, false};
};

// One target row's channels from two spread page rows: the weighted sum in units
// of kWeightOne^2, rounded. The weights sum to kWeightOne, so no value passes 255.
// Doubles hold every product (< 2^40) and sum exactly, scaling by 2^-32 is exact
// and truncation of a positive value is its floor, so this is the integer
// rounding to the bit; four or eight lanes wide, where 64-bit integer lanes
// would not vectorise.
TAVIK_HOT_LOOP
void BlendRows(const std::uint32_t* top, std::uint32_t topWeight, const std::uint32_t* bottom,
               std::uint32_t bottomWeight, std::size_t count, std::uint8_t* out) {
  constexpr double kHalf = 2147483648.0;         // 2^31
  constexpr double kScale = 1.0 / 4294967296.0;  // 2^-32
  const double w0 = topWeight, w1 = bottomWeight;
  for (std::size_t i = 0; i < count; ++i) {
    const double sum = w0 * static_cast<double>(static_cast<std::int32_t>(top[i])) +
                       w1 * static_cast<double>(static_cast<std::int32_t>(bottom[i])) + kHalf;
    out[i] = static_cast<std::uint8_t>(static_cast<std::int32_t>(sum * kScale));
  }
}

template <std::size_t Channels>
void Resample(const DecodedPage& page, const AxisWeights& columns, const AxisWeights& rows,
              Framebuffer& target, std::int32_t left, std::int32_t top) {
  SpreadRows<Channels> spread(page, columns);
  const std::size_t width = columns.taps.size();
  std::vector<std::uint8_t> line(width * Channels);
  for (std::size_t r = 0; r < rows.taps.size(); ++r) {
    const AxisTaps& run = rows.taps[r];
    const std::uint32_t* upper = spread.Row(run.first);
    const std::uint32_t* lower = run.count == 2 ? spread.Row(run.first + 1) : upper;
    const std::uint32_t lowerWeight = run.count == 2 ? rows.weights[run.offset + 1] : 0;
    BlendRows(upper, rows.weights[run.offset], lower, lowerWeight, width * Channels, line.data());

    Argb* out = target.row(top + static_cast<std::int32_t>(r)) + left;
    const std::uint8_t* in = line.data();
    if constexpr (Channels == 1) {
      for (std::size_t c = 0; c < width; ++c) out[c] = 0xFF000000u | (in[c] * 0x010101u);
    } else if (page.format == PixelFormat::Rgb32) {
      for (std::size_t c = 0; c < width; ++c) {
        Argb word;
        std::memcpy(&word, in + c * 4, 4);
        out[c] = word | 0xFF000000u;
      }
    } else {
      for (std::size_t c = 0; c < width; ++c) {
        Argb word;
        std::memcpy(&word, in + c * 4, 4);
        out[c] = Over(word, out[c]);
      }
    }
  }
}

}  // namespace

bool ReadsAtMostTwoByTwo(const AxisWeights& columns, const AxisWeights& rows) {
  const auto atMostTwo = [](const AxisWeights& axis) {
    return std::all_of(axis.taps.begin(), axis.taps.end(),
                       [](const AxisTaps& t) { return t.count <= 2; });
  };
  return atMostTwo(columns) && atMostTwo(rows);
}

void ResampleTwoByTwo(const DecodedPage& page, const AxisWeights& columns, const AxisWeights& rows,
                      Framebuffer& target, std::int32_t left, std::int32_t top) {
  if (columns.taps.empty() || rows.taps.empty()) return;
  if (UnpackedChannels(page.format) == 1) {
    Resample<1>(page, columns, rows, target, left, top);
  } else {
    Resample<4>(page, columns, rows, target, left, top);
  }
}

void CopyOneToOne(const DecodedPage& page, std::uint32_t pageLeft, std::uint32_t pageTop,
                  std::uint32_t width, std::uint32_t height, Framebuffer& target, std::int32_t left,
                  std::int32_t top) {
  for (std::uint32_t r = 0; r < height; ++r) {
    const std::uint8_t* in = page.row(pageTop + r);
    Argb* out = target.row(top + static_cast<std::int32_t>(r)) + left;
    switch (page.format) {
      case PixelFormat::Bilevel:
        for (std::uint32_t c = 0; c < width; ++c) {
          const std::uint32_t x = pageLeft + c;
          out[c] = ((in[x >> 3] >> (7 - (x & 7))) & 1) ? 0xFFFFFFFFu : 0xFF000000u;
        }
        break;
      case PixelFormat::Gray8:
        for (std::uint32_t c = 0; c < width; ++c)
          out[c] = 0xFF000000u | (in[pageLeft + c] * 0x010101u);
        break;
      case PixelFormat::Rgb32:
        std::memcpy(out, in + std::size_t{pageLeft} * 4, std::size_t{width} * 4);
        for (std::uint32_t c = 0; c < width; ++c) out[c] |= 0xFF000000u;
        break;
      case PixelFormat::Argb32:
        for (std::uint32_t c = 0; c < width; ++c) {
          Argb word;
          std::memcpy(&word, in + std::size_t{pageLeft + c} * 4, 4);
          out[c] = Over(word, out[c]);
        }
        break;
    }
  }
}

}  // namespace tavik
