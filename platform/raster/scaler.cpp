// Separable resampling: for each visible destination row, the source rows that
// feed it are first combined column by column (only over the source columns the
// visible destination columns read), then each destination pixel combines its
// run of those columns. Bilevel and grey pages keep one channel throughout.
#include "platform/raster/scaler.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

#include "platform/raster/axis_weights.h"
#include "platform/raster/premultiplied.h"
#include "platform/raster/two_by_two.h"

namespace tavik {
namespace {

// Sums are in units of kWeightOne^2 after both passes.
constexpr int kSumShift = 2 * kWeightShift;
constexpr std::uint64_t kSumHalf = std::uint64_t{1} << (kSumShift - 1);

std::uint32_t Channel(std::uint64_t sum) {
  return static_cast<std::uint32_t>(std::min<std::uint64_t>((sum + kSumHalf) >> kSumShift, 255));
}

Argb OpaqueGrey(std::uint32_t level) {
  return 0xFF000000u | (level * 0x010101u);
}

std::uint32_t LoadWord(const std::uint8_t* row, std::uint32_t x) {
  std::uint32_t word;
  std::memcpy(&word, row + static_cast<std::size_t>(x) * 4, 4);
  return word;
}

// Each format says how one source row adds into the column sums (columns
// [begin, end), `channels` sums per column) and how a pixel's final sums become a
// target pixel.
// For each byte of a bilevel row, an all-ones mask for each of its eight pixels
// that is white, most significant bit first: a row adds a byte's pixels with one
// masked add each, which the compiler turns into a few vector instructions.
struct BitMasks {
  std::uint32_t masks[256][8];
  BitMasks() {
    for (unsigned byte = 0; byte < 256; ++byte) {
      for (unsigned bit = 0; bit < 8; ++bit)
        masks[byte][bit] = ((byte >> (7 - bit)) & 1u) ? ~0u : 0u;
    }
  }
};

struct BilevelFormat {
  static constexpr std::size_t kChannels = 1;
  // Counts white: the level is scaled to 255 when stored.
  static void AddRow(const std::uint8_t* row, std::uint32_t begin, std::uint32_t end,
                     std::uint32_t weight, std::uint32_t* sums) {
    static const BitMasks table;
    std::uint32_t x = begin;
    // Pixels one by one up to a byte boundary, whole bytes, then the pixels left.
    for (; x < end && (x & 7) != 0; ++x) {
      if ((row[x >> 3] >> (7 - (x & 7))) & 1) sums[x - begin] += weight;
    }
    for (; end - x >= 8; x += 8) {
      const std::uint8_t byte = row[x >> 3];
      if (byte == 0x00) continue;  // black adds nothing
      const std::uint32_t* mask = table.masks[byte];
      std::uint32_t* s = sums + (x - begin);
      for (std::uint32_t i = 0; i < 8; ++i) s[i] += weight & mask[i];
    }
    for (; x < end; ++x) {
      if ((row[x >> 3] >> (7 - (x & 7))) & 1) sums[x - begin] += weight;
    }
  }
  static Argb Store(const std::uint64_t* sums, Argb /*under*/) {
    return OpaqueGrey(Channel(sums[0] * 255));
  }
};

struct Gray8Format {
  static constexpr std::size_t kChannels = 1;
  static void AddRow(const std::uint8_t* row, std::uint32_t begin, std::uint32_t end,
                     std::uint32_t weight, std::uint32_t* sums) {
    for (std::uint32_t x = begin; x < end; ++x) sums[x - begin] += weight * row[x];
  }
  static Argb Store(const std::uint64_t* sums, Argb /*under*/) {
    return OpaqueGrey(Channel(sums[0]));
  }
};

// Rgb32 and Argb32 sum blue, green, red (and alpha) per column.
template <std::size_t Channels>
struct WordFormat {
  static constexpr std::size_t kChannels = Channels;
  static void AddRow(const std::uint8_t* row, std::uint32_t begin, std::uint32_t end,
                     std::uint32_t weight, std::uint32_t* sums) {
    for (std::uint32_t x = begin; x < end; ++x) {
      const std::uint32_t word = LoadWord(row, x);
      std::uint32_t* s = sums + static_cast<std::size_t>(x - begin) * Channels;
      for (std::size_t c = 0; c < Channels; ++c) s[c] += weight * ((word >> (8 * c)) & 0xFF);
    }
  }
  static Argb Store(const std::uint64_t* sums, Argb under) {
    Argb p = Channel(sums[0]) | (Channel(sums[1]) << 8) | (Channel(sums[2]) << 16);
    if constexpr (Channels == 3) {
      return p | 0xFF000000u;
    } else {
      return Over(p | (Channel(sums[3]) << 24), under);
    }
  }
};

// Where the visible part of the destination rectangle lies in the target.
struct VisibleArea {
  std::int32_t targetLeft = 0;  // target pixels
  std::int32_t targetTop = 0;   // target pixels
};

template <class Format>
void Resample(const DecodedPage& page, const AxisWeights& columns, const AxisWeights& rows,
              Framebuffer& target, VisibleArea area) {
  constexpr std::size_t kChannels = Format::kChannels;
  const std::uint32_t columnBegin = columns.sourceBegin;
  const std::uint32_t columnEnd = columns.sourceEnd;
  std::vector<std::uint32_t> columnSums(static_cast<std::size_t>(columnEnd - columnBegin) *
                                        kChannels);
  for (std::size_t r = 0; r < rows.taps.size(); ++r) {
    std::fill(columnSums.begin(), columnSums.end(), 0u);
    const AxisTaps& rowRun = rows.taps[r];
    for (std::uint32_t k = 0; k < rowRun.count; ++k) {
      const std::uint32_t weight = rows.weights[rowRun.offset + k];
      if (weight == 0) continue;
      Format::AddRow(page.row(rowRun.first + k), columnBegin, columnEnd, weight, columnSums.data());
    }
    Argb* out = target.row(area.targetTop + static_cast<std::int32_t>(r)) + area.targetLeft;
    for (std::size_t c = 0; c < columns.taps.size(); ++c) {
      const AxisTaps& columnRun = columns.taps[c];
      const std::uint32_t* in =
          columnSums.data() + static_cast<std::size_t>(columnRun.first - columnBegin) * kChannels;
      const std::uint32_t* weight = columns.weights.data() + columnRun.offset;
      std::uint64_t sums[kChannels] = {};
      for (std::uint32_t k = 0; k < columnRun.count; ++k) {
        for (std::size_t ch = 0; ch < kChannels; ++ch) {
          sums[ch] += std::uint64_t{weight[k]} * in[static_cast<std::size_t>(k) * kChannels + ch];
        }
      }
      out[c] = Format::Store(sums, out[c]);
    }
  }
}

template <class Format>
void ResampleAny(const DecodedPage& page, const AxisWeights& columns, const AxisWeights& rows,
                 Framebuffer& target, VisibleArea area) {
  if (ReadsAtMostTwoByTwo(columns, rows)) {
    ResampleTwoByTwo(page, columns, rows, target, area.targetLeft, area.targetTop);
  } else {
    Resample<Format>(page, columns, rows, target, area);
  }
}

// The part of the destination rectangle inside the target, in target pixels and
// in pixels counted from the rectangle's own corner.
struct Visible {
  VisibleArea area;
  std::uint32_t columnBegin = 0, columnEnd = 0;  // rectangle columns
  std::uint32_t rowBegin = 0, rowEnd = 0;        // rectangle rows
};

std::optional<Visible> VisiblePart(const Framebuffer& target, std::int32_t x, std::int32_t y,
                                   std::int32_t width, std::int32_t height) {
  if (width <= 0 || height <= 0) return std::nullopt;
  // 64-bit so that x + width cannot overflow.
  const std::int64_t left = std::max<std::int64_t>(x, 0);
  const std::int64_t top = std::max<std::int64_t>(y, 0);
  const std::int64_t right = std::min<std::int64_t>(std::int64_t{x} + width, target.width());
  const std::int64_t bottom = std::min<std::int64_t>(std::int64_t{y} + height, target.height());
  if (left >= right || top >= bottom) return std::nullopt;
  Visible v;
  v.area = {static_cast<std::int32_t>(left), static_cast<std::int32_t>(top)};
  v.columnBegin = static_cast<std::uint32_t>(left - x);
  v.columnEnd = static_cast<std::uint32_t>(right - x);
  v.rowBegin = static_cast<std::uint32_t>(top - y);
  v.rowEnd = static_cast<std::uint32_t>(bottom - y);
  return v;
}

// The weights with their source indices counted from `origin` instead of 0.
AxisWeights FromOrigin(AxisWeights weights, std::uint32_t origin) {
  for (AxisTaps& t : weights.taps) t.first -= origin;
  weights.sourceBegin -= origin;
  weights.sourceEnd -= origin;
  return weights;
}

}  // namespace

std::optional<LevelDraw> LevelDraw::Plan(std::uint32_t pageWidth, std::uint32_t pageHeight,
                                         unsigned level, const Framebuffer& target, std::int32_t x,
                                         std::int32_t y, std::int32_t width, std::int32_t height) {
  if (pageWidth == 0 || pageHeight == 0) return std::nullopt;
  const std::optional<Visible> visible = VisiblePart(target, x, y, width, height);
  if (!visible) return std::nullopt;
  const auto w = static_cast<std::uint32_t>(width);
  const auto h = static_cast<std::uint32_t>(height);
  LevelDraw plan;
  plan.targetLeft_ = visible->area.targetLeft;
  plan.targetTop_ = visible->area.targetTop;
  plan.oneToOne_ = level == 0 && w == pageWidth && h == pageHeight;
  // Weights over the whole level lengths, so that a draw from a window of the
  // level weighs each pixel exactly as a draw from the whole level would.
  plan.columns_ = BuildAxisWeights(pageWidth, w, visible->columnBegin, visible->columnEnd, level);
  plan.rows_ = BuildAxisWeights(pageHeight, h, visible->rowBegin, visible->rowEnd, level);
  if (plan.columns_.taps.empty() || plan.rows_.taps.empty()) return std::nullopt;
  return plan;
}

LevelRect LevelDraw::Reads() const {
  return {columns_.sourceBegin, rows_.sourceBegin, columns_.sourceEnd, rows_.sourceEnd};
}

LevelDraw LevelDraw::Band(std::uint32_t begin, std::uint32_t end) const {
  LevelDraw band;
  band.targetLeft_ = targetLeft_;
  band.targetTop_ = targetTop_ + static_cast<std::int32_t>(begin);
  band.oneToOne_ = oneToOne_;
  band.columns_ = columns_;
  band.rows_.weights = rows_.weights;
  band.rows_.taps.assign(rows_.taps.begin() + begin, rows_.taps.begin() + end);
  band.rows_.sourceBegin = UINT32_MAX;
  band.rows_.sourceEnd = 0;
  for (const AxisTaps& t : band.rows_.taps) {
    band.rows_.sourceBegin = std::min(band.rows_.sourceBegin, t.first);
    band.rows_.sourceEnd = std::max(band.rows_.sourceEnd, t.first + t.count);
  }
  return band;
}

void LevelDraw::Draw(const DecodedPage& window, std::uint32_t windowLeft, std::uint32_t windowTop,
                     Framebuffer& target) const {
  if (!HoldsAllRows(window)) return;
  const LevelRect reads = Reads();
  // The window must hold every level pixel the draw reads; a bilevel window's
  // rows start on a whole byte of the level's rows.
  if (windowLeft > reads.left || windowTop > reads.top ||
      std::uint64_t{windowLeft} + window.width < reads.right ||
      std::uint64_t{windowTop} + window.height < reads.bottom) {
    return;
  }
  if (window.format == PixelFormat::Bilevel && windowLeft % 8 != 0) return;
  const VisibleArea area{targetLeft_, targetTop_};
  if (oneToOne_) {
    CopyOneToOne(window, reads.left - windowLeft, reads.top - windowTop, reads.right - reads.left,
                 reads.bottom - reads.top, target, area.targetLeft, area.targetTop);
    return;
  }
  const AxisWeights columns = FromOrigin(columns_, windowLeft);
  const AxisWeights rows = FromOrigin(rows_, windowTop);
  switch (window.format) {
    case PixelFormat::Bilevel:
      ResampleAny<BilevelFormat>(window, columns, rows, target, area);
      break;
    case PixelFormat::Gray8:
      ResampleAny<Gray8Format>(window, columns, rows, target, area);
      break;
    case PixelFormat::Rgb32:
      ResampleAny<WordFormat<3>>(window, columns, rows, target, area);
      break;
    case PixelFormat::Argb32:
      ResampleAny<WordFormat<4>>(window, columns, rows, target, area);
      break;
  }
}

void DrawPageScaled(const DecodedPage& page, Framebuffer& target, std::int32_t x, std::int32_t y,
                    std::int32_t width, std::int32_t height) {
  // A page whose buffer cannot hold its rows is not drawn rather than read past its end.
  if (!HoldsAllRows(page)) return;
  const auto plan = LevelDraw::Plan(page.width, page.height, 0, target, x, y, width, height);
  if (plan) plan->Draw(page, 0, 0, target);
}

void DrawPageScaled(PagePyramid& pyramid, Framebuffer& target, std::int32_t x, std::int32_t y,
                    std::int32_t width, std::int32_t height) {
  const DecodedPage& page = pyramid.page();
  if (!HoldsAllRows(page)) return;
  if (!VisiblePart(target, x, y, width, height)) return;  // nothing to draw, so no level is built
  const unsigned level = pyramid.LevelToDraw(
      pyramid.LevelFor(static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height)));
  const auto plan = LevelDraw::Plan(page.width, page.height, level, target, x, y, width, height);
  if (plan) plan->Draw(pyramid.Level(level), 0, 0, target);
}

}  // namespace tavik
