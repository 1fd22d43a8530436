/*
 * Decides whether a TIFF page's JPEG strips can go straight to libjpeg, chooses how far to reduce
 * them, and decodes such a page strip by strip at that reduction. JpegColourOf decides whether the
 * page qualifies, JpegReductionFor picks the scale from the page size and rows per strip, and
 * DecodeReducedJpegStrips reads each raw strip, hands it with the page's JPEGTables to
 * DecodeJpegTile, and copies the rows into a white page. Strips that fail stay white and mark the
 * result Damaged, keeping the first reason. Min-is-white grey is inverted afterwards, and then the
 * page's colour step runs.
 */
#include "platform/tiff/jpeg_page.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/raster/page_budget.h"
#include "platform/tiff/tiff_colour.h"

namespace tavik {
namespace {

// A stored strip larger than this is taken as damaged rather than read.
constexpr std::uint64_t kMaxRawStripBytes = std::uint64_t{64} << 20;

}  // namespace

std::optional<JpegTileColour> JpegColourOf(const SampleLayout& s) {
  if (s.compression != COMPRESSION_JPEG || s.bitsPerSample != 8 || s.extraCount != 0 ||
      s.planar != PLANARCONFIG_CONTIG || s.sampleFormat != SAMPLEFORMAT_UINT) {
    return std::nullopt;
  }
  if (s.samplesPerPixel == 3 && s.photometric == PHOTOMETRIC_YCBCR) {
    return JpegTileColour::YCbCrToRgb;
  }
  if (s.samplesPerPixel == 3 && s.photometric == PHOTOMETRIC_RGB) return JpegTileColour::Rgb;
  // Grey takes one sample; IsGrey decides which photometric values count as grey.
  if (s.samplesPerPixel == 1 && IsGrey(s)) return JpegTileColour::Grey;
  return std::nullopt;
}

std::vector<std::uint8_t> JpegTablesOf(TIFF* tif) {
  std::uint32_t count = 0;
  void* tables = nullptr;
  // A page without the tag, or with a null pointer, yields an empty vector, and DecodeJpegTile
  // then reads no tables.
  if (!TIFFGetField(tif, TIFFTAG_JPEGTABLES, &count, &tables) || tables == nullptr) return {};
  const auto* bytes = static_cast<const std::uint8_t*>(tables);
  return {bytes, bytes + count};
}

unsigned JpegReductionFor(const SampleLayout& s, std::uint32_t side) {
  // Halves from 8 until every condition holds; 1 needs no check. Example: a 4000x3000 page with 16
  // rows per strip and side 400: 8 divides 16, but 3000/8 = 375 < 400, so 4 is tried, giving 1000
  // and 750, and 4 is returned.
  unsigned reduction = 8;
  while (reduction > 1 && (s.blockHeight % reduction != 0 || s.width / reduction < side ||
                           s.height / reduction < side)) {
    reduction /= 2;
  }
  return reduction;
}

std::optional<PageDecodeResult> DecodeReducedJpegStrips(TIFF* tif, const SampleLayout& s,
                                                        unsigned reduction,
                                                        std::uint64_t budgetBytes) {
  const auto colour = JpegColourOf(s);
  // Tiled pages and a reduction of 1 are refused too; the rows per strip must divide evenly so
  // every full strip gives whole rows and the strips stack without gaps.
  if (!colour || s.tiled || s.blockHeight % reduction != 0 ||
      (reduction != 2 && reduction != 4 && reduction != 8)) {
    return std::nullopt;
  }
  const PixelFormat format =
      *colour == JpegTileColour::Grey ? PixelFormat::Gray8 : PixelFormat::Rgb32;
  // Rounded up as libjpeg scales: a page 1001 pixels wide at reduction 4 gives 251 columns.
  const std::uint32_t width = (s.width + reduction - 1) / reduction;
  const std::uint32_t height = (s.height + reduction - 1) / reduction;
  PageDecodeResult result;
  const auto pageBytes = PageBytes(format, width, height);
  // Refused before any allocation when PageBytes has no size for it or the page is over the
  // budget.
  if (!pageBytes || *pageBytes > budgetBytes) return std::nullopt;
  // Starts white, so a strip that fails leaves a white band.
  DecodedPage page = WhitePage(format, width, height);
  const std::vector<std::uint8_t> tables = JpegTablesOf(tif);
  std::vector<std::uint8_t> raw;
  const std::size_t rowBytes = RowBytes(format, width);
  bool allRead = true;
  for (std::uint32_t y0 = 0; y0 < s.height; y0 += s.blockHeight) {
    const std::uint32_t strip = TIFFComputeStrip(tif, y0, 0);
    const std::uint64_t size = TIFFGetStrileByteCount(tif, strip);
    std::optional<DecodedPage> pixels;
    std::string why;
    bool lost = false;  // decoded, but libjpeg said part of the strip was lost
    // A strip of no bytes, or of more than 64 MiB, is not read; pixels stays empty and the strip
    // counts as failed.
    if (size > 0 && size <= kMaxRawStripBytes) {
      raw.resize(static_cast<std::size_t>(size));
      const tmsize_t got = TIFFReadRawStrip(tif, strip, raw.data(), static_cast<tmsize_t>(size));
      if (got > 0) {
        JpegTileRequest request;
        request.tables = tables;
        request.data = std::span<const std::uint8_t>(raw.data(), static_cast<std::size_t>(got));
        request.colour = *colour;
        request.scaleDenominator = reduction;
        request.tileWidth = s.width;
        // Each strip is one JPEG stream the page's width across and at most a strip's rows high.
        request.tileHeight = s.blockHeight;
        pixels = DecodeJpegTile(request, &why, &lost);
      }
    }
    // Rows this strip adds to the page: blockHeight/reduction for a full strip, and the rounded-up
    // remainder for the last one. Example: 3000 rows, 16 per strip, reduction 8: the last strip
    // starts at 2992, holds 8 rows and gives ceil(8/8) = 1 row at row 374.
    const std::uint32_t top = y0 / reduction;
    const std::uint32_t rows =
        std::min((s.height - y0 + reduction - 1) / reduction, s.blockHeight / reduction);
    // A stream that decodes narrower or shorter than the rows it must fill counts as failed, which
    // also keeps the copy below within each source row.
    const bool fits = pixels && pixels->width >= width && pixels->height >= rows;
    if (!fits || lost) {
      allRead = false;
      // Only the first failing strip's message is kept.
      if (result.reason.empty()) result.reason = why.empty() ? "a strip could not be decoded" : why;
    }
    if (fits) {
      for (std::uint32_t r = 0; r < rows; ++r) {
        std::memcpy(page.row(top + r), pixels->row(r), rowBytes);
      }
    }
    if (s.height - y0 <= s.blockHeight) break;  // no wrap past 2^32
  }
  // libjpeg gives grey as stored, so min-is-white pages are inverted here.
  if (s.photometric == PHOTOMETRIC_MINISWHITE) {
    for (std::uint8_t& byte : page.bytes) byte = static_cast<std::uint8_t>(255 - byte);
  }
  if (const auto step = TiffPageColour(tif, s)) step->ConvertPage(page);
  result.page = std::move(page);
  // A Damaged result still carries the page, with white where strips failed.
  if (!allRead) result.status = Status::Damaged;
  return result;
}

}  // namespace tavik
