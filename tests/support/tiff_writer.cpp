/*
 * Turns each PageSpec into a tiff_writer::Page and appends the pages to one file through
 * tiff_writer::TiffFileWriter, and hands out file paths inside a temporary folder made once per
 * process. SamplesOf picks the photometric interpretation, bit depth, extra samples and, for
 * palettes, the colour map. ToPage wraps the spec's colour function in a callback, and StoreColour
 * turns each colour it returns into the stored samples of the page's kind. WriteTiff numbers the
 * pages only when there is more than one, and it stops at the first page the writer refuses.
 */
#include "tests/support/tiff_writer.h"

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <span>
#include <vector>

#include "tools/tiff_writer/tiff_page_writer.h"

namespace tavik::testing {
namespace {

// Diagonal stripes four pixels wide: x + y from 0 to 3 gives white, 4 to 7 gives black and 8 to 11
// gives white again, so (5, 1) is black.
std::uint32_t DefaultPixel(std::uint32_t x, std::uint32_t y) {
  return ((x + y) / 4) % 2 ? 0xFF000000u : 0xFFFFFFFFu;
}

// How each kind stores its samples.
tiff_writer::Samples SamplesOf(const PageSpec& page) {
  // Rgb8 keeps the Samples defaults as they are; YCbCr8 and the RGBA kinds change only the fields
  // they name, on top of those defaults.
  tiff_writer::Samples s;
  switch (page.kind) {
    case PageKind::Bilevel:
      s = {.photometric = PHOTOMETRIC_MINISWHITE, .bits = 1, .colours = 1};
      break;
    case PageKind::BilevelMinIsBlack:
      s = {.photometric = PHOTOMETRIC_MINISBLACK, .bits = 1, .colours = 1};
      break;
    case PageKind::Gray8:
      s = {.photometric = PHOTOMETRIC_MINISBLACK, .bits = 8, .colours = 1};
      break;
    case PageKind::Gray16:
      s = {.photometric = PHOTOMETRIC_MINISBLACK, .bits = 16, .colours = 1};
      break;
    case PageKind::Palette8: {
      s = {.photometric = PHOTOMETRIC_PALETTE, .bits = 8, .colours = 1};
      // The factor 257 spreads 0-255 over 0-65535 (255 x 257 = 65535); with eightBitColourMap each
      // entry stays in 0-255.
      const std::uint32_t scale = page.eightBitColourMap ? 1 : 257;
      for (std::uint32_t i = 0; i < 256; ++i) {
        const std::uint32_t c = PaletteColour(static_cast<std::uint8_t>(i));
        s.red.push_back(static_cast<std::uint16_t>(((c >> 16) & 0xFF) * scale));
        s.green.push_back(static_cast<std::uint16_t>(((c >> 8) & 0xFF) * scale));
        s.blue.push_back(static_cast<std::uint16_t>((c & 0xFF) * scale));
      }
      break;
    }
    case PageKind::Rgb8:
      break;
    case PageKind::YCbCr8:
      s.photometric = PHOTOMETRIC_YCBCR;
      break;
    case PageKind::Rgba8:
      s.extras = {EXTRASAMPLE_UNASSALPHA};
      break;
    case PageKind::RgbaAssociated8:
      s.extras = {EXTRASAMPLE_ASSOCALPHA};
      break;
    case PageKind::Rgba16:
      s.bits = 16;
      s.extras = {EXTRASAMPLE_UNASSALPHA};
      break;
  }
  // This runs after the switch, so it overrides the photometric of whatever kind was chosen and
  // adds 2x2 subsampling.
  if (page.jpegYCbCr) {
    s.photometric = PHOTOMETRIC_YCBCR;
    s.ycbcrSubsampling = 2;
  }
  return s;
}

// The stored samples of colour `c` (0xAARRGGBB) in the page's kind.
void StoreColour(PageKind kind, std::uint32_t c, std::span<std::uint64_t> out) {
  const std::uint32_t a = c >> 24;
  const std::uint32_t r = (c >> 16) & 0xFF;
  const std::uint32_t g = (c >> 8) & 0xFF;
  const std::uint32_t b = c & 0xFF;
  // Only the colour bits decide white and alpha is ignored, so 0x00FFFFFF counts as white too.
  const bool white = (c & 0xFFFFFFu) == 0xFFFFFFu;
  switch (kind) {
    case PageKind::Bilevel:
      // Min-is-white stores white as 0 and any other colour as 1; the MinIsBlack case below stores
      // the inverse.
      out[0] = white ? 0 : 1;
      break;
    case PageKind::BilevelMinIsBlack:
      out[0] = white ? 1 : 0;
      break;
    case PageKind::Gray8:
    case PageKind::Palette8:
      // The green byte is the stored grey level, and for Palette8 it is the colour-map index.
      out[0] = g;
      break;
    case PageKind::Gray16:
      out[0] = g * 257;
      break;
    case PageKind::Rgb8:
    case PageKind::YCbCr8:
      out[0] = r;
      out[1] = g;
      out[2] = b;
      break;
    case PageKind::Rgba8:
    case PageKind::RgbaAssociated8:
      out[0] = r;
      out[1] = g;
      out[2] = b;
      out[3] = a;
      break;
    case PageKind::Rgba16:
      out[0] = r * 257;
      out[1] = g * 257;
      out[2] = b * 257;
      out[3] = a * 257;
      break;
  }
}

tiff_writer::Page ToPage(const PageSpec& wanted, std::uint16_t index, std::uint16_t total) {
  tiff_writer::Page page{
      .width = wanted.width,
      .height = wanted.height,
      .samples = SamplesOf(wanted),
      .compression = {.scheme = wanted.compression, .group3Options = wanted.group3Options},
      .tileSize = wanted.tileSize,
      .rowsPerStrip = wanted.rowsPerStrip,
      .resolution = {.x = wanted.xDpi, .y = wanted.yDpi, .unit = wanted.resolutionUnit},
      .orientation = wanted.orientation,
  };
  // A single-page file gets no page-number tag.
  if (total > 1) page.number = tiff_writer::PageNumber{index, total};
  // Pixels past the page (in edge tiles) are white.
  page.pixel = [kind = wanted.kind, width = wanted.width, height = wanted.height,
                pixel = wanted.pixel ? wanted.pixel : DefaultPixel](
                   std::uint32_t x, std::uint32_t y, std::span<std::uint64_t> out) {
    // The bounds test keeps the spec's pixel function within its own width and height. With width
    // 100 and 32-pixel tiles, the tiles cover 128 columns, and columns 100 to 127 are stored as
    // white.
    StoreColour(kind, x < width && y < height ? pixel(x, y) : 0xFFFFFFFFu, out);
  };
  return page;
}

}  // namespace

std::uint32_t PaletteColour(std::uint8_t index) {
  const std::uint32_t i = index;
  // Red is the index, green is its complement and blue is seven times the index modulo 256. Index
  // 40 gives red 40, green 215 and blue 280 & 0xFF = 24.
  return 0xFF000000u | (i << 16) | ((255 - i) << 8) | ((i * 7) & 0xFF);
}

bool WriteTiff(const std::string& path, const std::vector<PageSpec>& pages, bool bigTiff) {
  tiff_writer::TiffFileWriter file(path, bigTiff);
  const auto total = static_cast<std::uint16_t>(pages.size());
  bool ok = file.IsOpen();
  // Nothing is appended when the file did not open, and the loop stops at the first failed Append;
  // pages already appended stay in the file.
  for (std::uint16_t i = 0; i < total && ok; ++i) ok = file.Append(ToPage(pages[i], i, total));
  return ok;
}

std::string TempPath(const std::string& name) {
  // The counter makes each returned path distinct within the process, even for a repeated name:
  // asking for a.tif twice gives 0-a.tif and then 1-a.tif.
  static std::atomic<int> counter{0};
  // A folder made afresh for this process: one named after the process id
  // may be an earlier test's, whose id the system has given out again, still
  // holding its files.
  static const std::filesystem::path dir = [] {
    // TEST_TMPDIR is used when the environment sets it, otherwise the system temporary folder;
    // this static initialiser runs only once, on the first call.
    const char* base = std::getenv("TEST_TMPDIR");
    const std::filesystem::path parent = base ? base : std::filesystem::temp_directory_path();
    std::filesystem::create_directories(parent);
    std::string pattern = (parent / "tavikview-tests-XXXXXX").string();
    // mkdtemp replaces the six X characters in pattern's own buffer, so afterwards pattern names
    // the new folder; a failure aborts the whole test process.
    if (mkdtemp(pattern.data()) == nullptr) {
      std::perror(pattern.c_str());
      std::abort();
    }
    return std::filesystem::path(pattern);
  }();
  return (dir / (std::to_string(counter++) + "-" + name)).string();
}

}  // namespace tavik::testing
