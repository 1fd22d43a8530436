#include "tests/support/tiff_writer.h"

#include <tiffio.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

namespace tavik::testing {
namespace {

std::uint32_t DefaultPixel(std::uint32_t x, std::uint32_t y) {
  return ((x + y) / 4) % 2 ? 0xFF000000u : 0xFFFFFFFFu;
}

std::uint16_t SamplesPerPixel(PageKind kind) {
  switch (kind) {
    case PageKind::Bilevel:
    case PageKind::BilevelMinIsBlack:
    case PageKind::Gray8:
    case PageKind::Palette8:
    case PageKind::Gray16:
      return 1;
    case PageKind::Rgb8:
    case PageKind::YCbCr8:
      return 3;
    case PageKind::Rgba8:
    case PageKind::RgbaAssociated8:
    case PageKind::Rgba16:
      return 4;
  }
  return 1;
}

// Packs one row of the page into the file's sample layout.
void PackRow(const PageSpec& page, std::uint32_t y, std::uint32_t x0, std::uint32_t count,
             std::vector<std::uint8_t>& out) {
  const auto& pixel = page.pixel ? page.pixel : DefaultPixel;
  std::fill(out.begin(), out.end(), 0);
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::uint32_t x = x0 + i;
    const std::uint32_t c = (x < page.width && y < page.height) ? pixel(x, y) : 0xFFFFFFFFu;
    const auto a = static_cast<std::uint8_t>(c >> 24);
    const auto r = static_cast<std::uint8_t>(c >> 16);
    const auto g = static_cast<std::uint8_t>(c >> 8);
    const auto b = static_cast<std::uint8_t>(c);
    switch (page.kind) {
      case PageKind::Bilevel:
        if ((c & 0xFFFFFFu) != 0xFFFFFFu) out[i / 8] |= static_cast<std::uint8_t>(0x80u >> (i % 8));
        break;
      case PageKind::BilevelMinIsBlack:
        if ((c & 0xFFFFFFu) == 0xFFFFFFu) out[i / 8] |= static_cast<std::uint8_t>(0x80u >> (i % 8));
        break;
      case PageKind::Gray8:
      case PageKind::Palette8:
        out[i] = g;
        break;
      case PageKind::Gray16: {
        // Samples go to libtiff in the machine's byte order.
        const auto level = static_cast<std::uint16_t>(g * 257);
        std::memcpy(&out[i * 2], &level, 2);
        break;
      }
      case PageKind::Rgb8:
      case PageKind::YCbCr8:
        out[i * 3] = r;
        out[i * 3 + 1] = g;
        out[i * 3 + 2] = b;
        break;
      case PageKind::Rgba8:
      case PageKind::RgbaAssociated8:
        out[i * 4] = r;
        out[i * 4 + 1] = g;
        out[i * 4 + 2] = b;
        out[i * 4 + 3] = a;
        break;
      case PageKind::Rgba16: {
        const std::uint16_t samples[] = {
            static_cast<std::uint16_t>(r * 257), static_cast<std::uint16_t>(g * 257),
            static_cast<std::uint16_t>(b * 257), static_cast<std::uint16_t>(a * 257)};
        std::memcpy(&out[i * 8], samples, sizeof samples);
        break;
      }
    }
  }
}

bool IsBilevel(PageKind kind) {
  return kind == PageKind::Bilevel || kind == PageKind::BilevelMinIsBlack;
}

std::size_t RowBytes(PageKind kind, std::uint32_t count) {
  if (IsBilevel(kind)) return (count + 7) / 8;
  if (kind == PageKind::Gray16) return static_cast<std::size_t>(count) * 2;
  if (kind == PageKind::Rgba16) return static_cast<std::size_t>(count) * 8;
  return static_cast<std::size_t>(count) * SamplesPerPixel(kind);
}

bool WritePage(TIFF* tif, const PageSpec& page, std::uint16_t index, std::uint16_t total) {
  TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, page.width);
  TIFFSetField(tif, TIFFTAG_IMAGELENGTH, page.height);
  TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, SamplesPerPixel(page.kind));
  TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE,
               IsBilevel(page.kind)                                             ? 1
               : page.kind == PageKind::Gray16 || page.kind == PageKind::Rgba16 ? 16
                                                                                : 8);
  TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  TIFFSetField(tif, TIFFTAG_COMPRESSION, page.compression);
  TIFFSetField(tif, TIFFTAG_ORIENTATION, page.orientation);
  switch (page.kind) {
    case PageKind::Bilevel:
      TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISWHITE);
      break;
    case PageKind::BilevelMinIsBlack:
    case PageKind::Gray8:
    case PageKind::Gray16:
      TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
      break;
    case PageKind::YCbCr8:
      // libjpeg converts the RGB rows it is given to YCbCr and subsamples them.
      TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_YCBCR);
      TIFFSetField(tif, TIFFTAG_JPEGCOLORMODE, JPEGCOLORMODE_RGB);
      break;
    case PageKind::Palette8: {
      TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_PALETTE);
      std::vector<std::uint16_t> red(256), green(256), blue(256);
      const std::uint32_t scale = page.eightBitColourMap ? 1 : 257;
      for (std::uint32_t i = 0; i < 256; ++i) {
        const std::uint32_t c = PaletteColour(static_cast<std::uint8_t>(i));
        red[i] = static_cast<std::uint16_t>(((c >> 16) & 0xFF) * scale);
        green[i] = static_cast<std::uint16_t>(((c >> 8) & 0xFF) * scale);
        blue[i] = static_cast<std::uint16_t>((c & 0xFF) * scale);
      }
      TIFFSetField(tif, TIFFTAG_COLORMAP, red.data(), green.data(), blue.data());
      break;
    }
    case PageKind::RgbaAssociated8: {
      TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
      const std::uint16_t extra = EXTRASAMPLE_ASSOCALPHA;
      TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, 1, &extra);
      break;
    }
    case PageKind::Rgb8:
      TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
      break;
    case PageKind::Rgba8:
    case PageKind::Rgba16: {
      TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
      const std::uint16_t extra = EXTRASAMPLE_UNASSALPHA;
      TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, 1, &extra);
      break;
    }
  }
  if (page.jpegYCbCr) {
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_YCBCR);
    TIFFSetField(tif, TIFFTAG_YCBCRSUBSAMPLING, 2, 2);
    TIFFSetField(tif, TIFFTAG_JPEGCOLORMODE, JPEGCOLORMODE_RGB);
  }
  if (page.xDpi) TIFFSetField(tif, TIFFTAG_XRESOLUTION, *page.xDpi);
  if (page.yDpi) TIFFSetField(tif, TIFFTAG_YRESOLUTION, *page.yDpi);
  TIFFSetField(tif, TIFFTAG_RESOLUTIONUNIT, page.resolutionUnit);
  if (total > 1) {
    TIFFSetField(tif, TIFFTAG_SUBFILETYPE, FILETYPE_PAGE);
    TIFFSetField(tif, TIFFTAG_PAGENUMBER, index, total);
  }

  if (page.tileSize > 0) {
    TIFFSetField(tif, TIFFTAG_TILEWIDTH, page.tileSize);
    TIFFSetField(tif, TIFFTAG_TILELENGTH, page.tileSize);
    std::vector<std::uint8_t> tile(static_cast<std::size_t>(TIFFTileSize(tif)), 0);
    std::vector<std::uint8_t> row(RowBytes(page.kind, page.tileSize));
    for (std::uint32_t ty = 0; ty < page.height; ty += page.tileSize) {
      for (std::uint32_t tx = 0; tx < page.width; tx += page.tileSize) {
        for (std::uint32_t r = 0; r < page.tileSize; ++r) {
          PackRow(page, ty + r, tx, page.tileSize, row);
          std::copy(row.begin(), row.end(),
                    tile.begin() + static_cast<std::ptrdiff_t>(r * row.size()));
        }
        if (TIFFWriteTile(tif, tile.data(), tx, ty, 0, 0) < 0) return false;
      }
    }
  } else {
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP,
                 page.rowsPerStrip > 0 ? page.rowsPerStrip : TIFFDefaultStripSize(tif, 0));
    std::vector<std::uint8_t> row(RowBytes(page.kind, page.width));
    for (std::uint32_t y = 0; y < page.height; ++y) {
      PackRow(page, y, 0, page.width, row);
      if (TIFFWriteScanline(tif, row.data(), y, 0) < 0) return false;
    }
  }
  return TIFFWriteDirectory(tif) != 0;
}

}  // namespace

std::uint32_t PaletteColour(std::uint8_t index) {
  const std::uint32_t i = index;
  return 0xFF000000u | (i << 16) | ((255 - i) << 8) | ((i * 7) & 0xFF);
}

bool WriteTiff(const std::string& path, const std::vector<PageSpec>& pages, bool bigTiff) {
  TIFF* tif = TIFFOpen(path.c_str(), bigTiff ? "w8" : "w");
  if (tif == nullptr) return false;
  bool ok = true;
  const auto total = static_cast<std::uint16_t>(pages.size());
  for (std::uint16_t i = 0; i < total && ok; ++i) ok = WritePage(tif, pages[i], i, total);
  TIFFClose(tif);
  return ok;
}

std::string TempPath(const std::string& name) {
  static std::atomic<int> counter{0};
  const char* base = std::getenv("TEST_TMPDIR");
  std::filesystem::path dir = base ? base : std::filesystem::temp_directory_path();
  dir /= "tavikview-tests-" + std::to_string(::getpid());
  std::filesystem::create_directories(dir);
  return (dir / (std::to_string(counter++) + "-" + name)).string();
}

}  // namespace tavik::testing
