#include "platform/raster/page_pyramid.h"

#include <algorithm>
#include <bit>
#include <utility>

namespace tavik {
namespace {

// A level keeps at least this many of its pixels under each target pixel along
// each axis. With one, a target pixel that straddles two blocks takes each whole
// block's average, and on fine detail such as text that can move a pixel by half
// its contrast; with two, the straddled blocks carry at most half the weight and
// the drawing stays close to averaging the page itself. Bilevel pages are text
// and line art, where that shows, and keep two. Continuous-tone pages (photos,
// grey and colour scans) keep one: their neighbouring blocks rarely differ by
// much, and the level read, and so the decode and the draw, is a quarter the size.
std::uint64_t PixelsPerTargetPixel(PixelFormat pageFormat) {
  return pageFormat == PixelFormat::Bilevel ? 2 : 1;
}

// From this many page pixels (about 5800 x 5800) on, building a level (one
// cheap pass over the page) costs about as much as one draw straight from the
// page or less (a tenth of it for 1-bit pages), so the first draw builds it.
constexpr std::uint64_t kBuildAtOncePixels = std::uint64_t{1} << 25;

// Levels stop here whatever the page size: 2^24 pixels a side is far beyond any
// page that can be decoded, and it keeps every block's sums inside 64 bits.
constexpr unsigned kMaxShift = 24;

// Halvings along one axis that keep `perTarget` level pixels under each of
// `dest` target pixels.
unsigned AxisShift(std::uint32_t source, std::uint32_t dest, std::uint64_t perTarget) {
  if (dest == 0) return 0;
  const std::uint64_t ratio = source / (std::uint64_t{dest} * perTarget);
  return ratio == 0 ? 0 : static_cast<unsigned>(std::bit_width(ratio) - 1);
}

// Page pixels covered by pixel `i` of a copy reduced by 2^shift along an axis of
// `length` page pixels.
std::uint64_t Extent(std::uint32_t i, unsigned shift, std::uint32_t length) {
  const std::uint64_t begin = std::uint64_t{i} << shift;
  return std::min<std::uint64_t>(std::uint64_t{1} << shift, length - begin);
}

// For each byte value, the white pixels in each group of 2^shift bits (shift 0
// to 3), most significant group in the lowest byte of the word; a table because
// baseline x86-64 has no population count instruction.
struct GroupCounts {
  std::uint32_t counts[4][256];
  GroupCounts() {
    for (unsigned shift = 0; shift < 4; ++shift) {
      const unsigned group = 1u << shift;
      for (unsigned byte = 0; byte < 256; ++byte) {
        std::uint32_t packed = 0;
        for (unsigned g = 0; g * group < 8 && g < 4; ++g) {
          const unsigned bits = (byte >> (8 - (g + 1) * group)) & ((1u << group) - 1);
          packed |= static_cast<std::uint32_t>(std::popcount(bits)) << (8 * g);
        }
        counts[shift][byte] = packed;
      }
    }
  }
};

// Adds a bilevel page row's white pixels into one counter per block of 2^shift
// columns.
void CountWhites(const std::uint8_t* row, std::uint32_t width, unsigned shift,
                 std::uint64_t* counts) {
  static const GroupCounts table;
  const std::size_t bytes = (std::size_t{width} + 7) / 8;
  const std::size_t wholeBytes = width / 8;
  if (shift >= 3) {
    const std::uint32_t* popcounts = table.counts[3];
    for (std::size_t b = 0; b < wholeBytes; ++b) counts[(b * 8) >> shift] += popcounts[row[b]];
  } else {
    const std::uint32_t* groups = table.counts[shift];
    const unsigned perByte = 8u >> shift;
    for (std::size_t b = 0; b < wholeBytes; ++b) {
      const std::uint32_t packed = groups[row[b]];
      std::uint64_t* out = counts + b * perByte;
      for (unsigned g = 0; g < perByte; ++g) out[g] += (packed >> (8 * g)) & 0xFF;
    }
  }
  if (bytes > wholeBytes) {
    // The last byte holds padding bits that are not page: count its pixels one by one.
    for (std::uint32_t x = static_cast<std::uint32_t>(wholeBytes * 8); x < width; ++x) {
      counts[x >> shift] += (static_cast<unsigned>(row[x >> 3]) >> (7 - (x & 7))) & 1u;
    }
  }
}

}  // namespace

std::uint32_t LevelLength(std::uint32_t length, unsigned shift) {
  return static_cast<std::uint32_t>((std::uint64_t{length} + (std::uint64_t{1} << shift) - 1) >>
                                    shift);
}

unsigned PyramidLevelCount(std::uint32_t width, std::uint32_t height) {
  if (width == 0 || height == 0) return 1;
  const std::uint32_t longer = std::max(width, height);
  return std::min(static_cast<unsigned>(std::bit_width(longer - 1)), kMaxShift) + 1;
}

unsigned PyramidLevelFor(PixelFormat format, std::uint32_t width, std::uint32_t height,
                         std::uint32_t destWidth, std::uint32_t destHeight) {
  const unsigned count = PyramidLevelCount(width, height);
  if (count == 1) return 0;
  const std::uint64_t perTarget = PixelsPerTargetPixel(format);
  const unsigned shift =
      std::min(AxisShift(width, destWidth, perTarget), AxisShift(height, destHeight, perTarget));
  return std::min(shift, count - 1);
}

DecodedPage BuildReducedLevel(const DecodedPage& finer, std::uint32_t pageWidth,
                              std::uint32_t pageHeight, unsigned finerShift, unsigned shift) {
  DecodedPage level;
  level.format = LevelFormat(finer.format, 1);
  level.width = LevelLength(pageWidth, shift);
  level.height = LevelLength(pageHeight, shift);
  level.stride = RowBytes(level.format, level.width);
  level.bytes.resize(level.stride * level.height);

  const unsigned step = shift - finerShift;  // halvings from `finer` to the new level
  const std::size_t channels = UnpackedChannels(level.format);
  // One sum per channel of each pixel in the level row being built, weighted by
  // the page area each pixel of `finer` stands for, so edge blocks of a reduced
  // `finer` count for what they hold.
  std::vector<std::uint64_t> sums(std::size_t{level.width} * channels);
  for (std::uint32_t y = 0; y < level.height; ++y) {
    std::fill(sums.begin(), sums.end(), 0);
    const std::uint32_t rowBegin = y << step;  // < finer.height
    const auto rowEnd = static_cast<std::uint32_t>(
        std::min<std::uint64_t>(std::uint64_t{y + 1} << step, finer.height));
    for (std::uint32_t fy = rowBegin; fy < rowEnd; ++fy) {
      const std::uint8_t* row = finer.row(fy);
      if (finer.format == PixelFormat::Bilevel) {
        CountWhites(row, finer.width, step, sums.data());
        continue;
      }
      if (finerShift == 0) {
        // Every page pixel weighs one: sum each block's run of bytes, a loop the
        // compiler vectorises.
        for (std::uint32_t bx = 0; bx < level.width; ++bx) {
          const std::uint32_t begin = bx << step;
          const std::uint32_t end = static_cast<std::uint32_t>(
              std::min<std::uint64_t>(finer.width, begin + (std::uint64_t{1} << step)));
          const std::uint8_t* pixel = row + std::size_t{begin} * channels;
          const std::size_t count = std::size_t{end - begin} * channels;
          std::uint64_t* sum = sums.data() + std::size_t{bx} * channels;
          if (channels == 1) {
            std::uint64_t total = 0;
            for (std::size_t i = 0; i < count; ++i) total += pixel[i];
            sum[0] += total;
          } else {
            std::uint64_t total[4] = {};
            for (std::size_t i = 0; i < count; i += 4) {
              for (std::size_t c = 0; c < 4; ++c) total[c] += pixel[i + c];
            }
            for (std::size_t c = 0; c < 4; ++c) sum[c] += total[c];
          }
        }
        continue;
      }
      const std::uint64_t rowWeight = Extent(fy, finerShift, pageHeight);
      for (std::uint32_t fx = 0; fx < finer.width; ++fx) {
        const std::uint64_t weight = rowWeight * Extent(fx, finerShift, pageWidth);
        std::uint64_t* sum = sums.data() + std::size_t{fx >> step} * channels;
        const std::uint8_t* pixel = row + std::size_t{fx} * channels;
        for (std::size_t c = 0; c < channels; ++c) sum[c] += weight * pixel[c];
      }
    }
    // Each level pixel is the mean over the page area its block covers. Whole
    // blocks cover 2^(2 shift) page pixels, so their mean is a shift.
    const std::uint64_t blockHeight = Extent(y, shift, pageHeight);
    const std::uint64_t scale = finer.format == PixelFormat::Bilevel ? 255 : 1;
    const std::uint64_t wholeArea = std::uint64_t{1} << (2 * shift);
    std::uint8_t* out = level.row(y);
    for (std::uint32_t x = 0; x < level.width; ++x) {
      const std::uint64_t area = blockHeight * Extent(x, shift, pageWidth);
      for (std::size_t c = 0; c < channels; ++c) {
        const std::uint64_t sum = sums[std::size_t{x} * channels + c] * scale + area / 2;
        out[std::size_t{x} * channels + c] =
            static_cast<std::uint8_t>(area == wholeArea ? sum >> (2 * shift) : sum / area);
      }
    }
  }
  return level;
}

PagePyramid::PagePyramid(DecodedPage page) : page_(std::move(page)) {
  if (!HoldsAllRows(page_)) return;
  levelCount_ = PyramidLevelCount(page_.width, page_.height);
  levels_.resize(levelCount_);
  wanted_.resize(levelCount_);
}

unsigned PagePyramid::LevelToDraw(unsigned level) {
  if (level == 0 || level >= levelCount_) return 0;
  const bool large = std::uint64_t{page_.width} * page_.height >= kBuildAtOncePixels;
  if (!levels_[level] && !wanted_[level] && !large) {
    wanted_[level] = true;
    return 0;
  }
  Level(level);
  return level;
}

unsigned PagePyramid::LevelFor(std::uint32_t destWidth, std::uint32_t destHeight) const {
  if (levelCount_ == 1) return 0;
  return PyramidLevelFor(page_.format, page_.width, page_.height, destWidth, destHeight);
}

const DecodedPage& PagePyramid::Level(unsigned level) {
  if (level == 0 || level >= levelCount_) return page_;
  if (!levels_[level]) {
    // The nearest finer level already held is the cheapest exact source.
    unsigned finer = level - 1;
    while (finer > 0 && !levels_[finer]) --finer;
    const DecodedPage& source = finer == 0 ? page_ : *levels_[finer];
    levels_[level] = std::make_unique<DecodedPage>(
        BuildReducedLevel(source, page_.width, page_.height, finer, level));
  }
  return *levels_[level];
}

bool PagePyramid::IsBuilt(unsigned level) const {
  return level < levels_.size() && levels_[level] != nullptr;
}

std::size_t PagePyramid::LevelBytes() const {
  std::size_t bytes = 0;
  for (const auto& level : levels_) {
    if (level) bytes += level->bytes.size();
  }
  return bytes;
}

PixelFormat LevelFormat(PixelFormat pageFormat, unsigned level) {
  return level > 0 && pageFormat == PixelFormat::Bilevel ? PixelFormat::Gray8 : pageFormat;
}

}  // namespace tavik
