/*
 * Writes a one-page LZW RGBA16 TIFF of 512 by 400 pixels in strips of 8 rows, then overwrites part
 * of its strip data with 0xFF bytes and reports which rows lie in the strips that were hit;
 * DamagePageData instead overwrites every strip of a chosen page. Both functions first read strip
 * offsets and byte counts through libtiff, close the file, and only then patch it in place with an
 * fstream.
 */
#include "tests/support/damaged_tiff.h"

#include <tiffio.h>

#include <algorithm>
#include <fstream>
#include <utility>
#include <vector>

#include "tests/support/tiff_writer.h"

namespace tavik::testing {
namespace {

constexpr std::uint32_t kWidth = 512;
constexpr std::uint32_t kHeight = 400;
constexpr std::uint32_t kRowsPerStrip = 8;

}  // namespace

// Mixes x and y into a colour with full alpha, so a test can recompute the expected pixel for any
// row outside the damaged range.
std::uint32_t DamagedPagePixel(std::uint32_t x, std::uint32_t y) {
  std::uint32_t h = x * 0x9E3779B1u ^ (y + 0x7F4A7C15u) * 0x85EBCA77u;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  return 0xFF000000u | (h & 0xFFFFFFu);
}

std::optional<DamagedStrips> WriteDamagedRgba16(const std::string& path, std::uint32_t bytes) {
  if (!WriteTiff(path, {{.width = kWidth,
                         .height = kHeight,
                         .kind = PageKind::Rgba16,
                         .compression = COMPRESSION_LZW,
                         .rowsPerStrip = kRowsPerStrip,
                         .pixel = DamagedPagePixel}})) {
    return std::nullopt;
  }
  std::vector<std::uint64_t> offsets;
  std::vector<std::uint64_t> counts;
  {
    TIFF* tif = TIFFOpen(path.c_str(), "r");
    if (tif == nullptr) return std::nullopt;
    const std::uint32_t strips = TIFFNumberOfStrips(tif);
    for (std::uint32_t s = 0; s < strips; ++s) {
      offsets.push_back(TIFFGetStrileOffset(tif, s));
      counts.push_back(TIFFGetStrileByteCount(tif, s));
    }
    TIFFClose(tif);
  }
  // A file with no strips has nothing to damage.
  if (offsets.empty()) return std::nullopt;
  // From the middle of the strip data, which libtiff writes in strip order.
  const std::uint64_t begin = offsets.front();
  const std::uint64_t end = offsets.back() + counts.back();
  // Starts halfway between the first strip's start and the last strip's end: data at 1000..5000
  // with bytes = 100 overwrites 3000..3100.
  const std::uint64_t from = begin + (end - begin) / 2;
  const std::uint64_t to = from + bytes;
  // Refuses a run that would reach past the strip data rather than writing into whatever follows
  // it.
  if (to > end) return std::nullopt;
  {
    std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
    file.seekp(static_cast<std::streamoff>(from));
    const std::vector<char> junk(bytes, '\xFF');
    file.write(junk.data(), static_cast<std::streamsize>(junk.size()));
    if (!file) return std::nullopt;
  }
  DamagedStrips damaged{kWidth, kHeight, 0, 0};
  bool found = false;
  for (std::size_t s = 0; s < offsets.size(); ++s) {
    // A strip is bad when its byte range overlaps [from, to); strip 20 covers rows 160 to 167.
    const bool touched = offsets[s] < to && offsets[s] + counts[s] > from;
    const auto top = static_cast<std::uint32_t>(s) * kRowsPerStrip;
    if (touched && !found) {
      damaged.firstBadRow = top;
      found = true;
    }
    // Each later touched strip pushes the end row on, capped at the page height.
    if (touched) damaged.endBadRow = std::min(top + kRowsPerStrip, kHeight);
  }
  return damaged;
}

bool DamagePageData(const std::string& path, std::uint32_t page) {
  std::vector<std::pair<std::uint64_t, std::uint64_t>> runs;  // offset, bytes
  {
    TIFF* tif = TIFFOpen(path.c_str(), "r");
    if (tif == nullptr) return false;
    // TIFFSetDirectory returns 1 only if the page exists; otherwise runs stays empty and the
    // function returns false.
    if (TIFFSetDirectory(tif, static_cast<tdir_t>(page)) == 1) {
      const std::uint32_t strips = TIFFNumberOfStrips(tif);
      for (std::uint32_t s = 0; s < strips; ++s)
        runs.emplace_back(TIFFGetStrileOffset(tif, s), TIFFGetStrileByteCount(tif, s));
    }
    TIFFClose(tif);
  }
  if (runs.empty()) return false;
  std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
  for (const auto& [offset, bytes] : runs) {
    file.seekp(static_cast<std::streamoff>(offset));
    const std::vector<char> junk(bytes, '\xFF');
    file.write(junk.data(), static_cast<std::streamsize>(junk.size()));
  }
  // Reports the stream state after every seek and write, so any failed one makes the result false.
  return static_cast<bool>(file);
}

}  // namespace tavik::testing
