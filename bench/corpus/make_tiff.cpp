// Writes one file of the benchmark corpus with libtiff:
//   tavik-bench-make-tiff KIND OUT
// KIND is one of the names listed by running it without arguments. The content
// is synthetic and reproducible (same bytes on every run), see synthetic.h.
#include <tiffio.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bench/corpus/synthetic.h"

namespace tavik::bench {
namespace {

struct TiffCloser {
  void operator()(TIFF* tif) const { TIFFClose(tif); }
};
using TiffHandle = std::unique_ptr<TIFF, TiffCloser>;

struct Layout {
  std::uint32_t width;
  std::uint32_t height;
  std::uint16_t samples;
  std::uint16_t bits;
  std::uint16_t photometric;
  std::uint16_t compression;
  float xDpi;
  float yDpi;
};

void SetPageTags(TIFF* tif, const Layout& l, std::uint32_t index, std::uint32_t total) {
  TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, l.width);
  TIFFSetField(tif, TIFFTAG_IMAGELENGTH, l.height);
  TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, l.samples);
  TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, l.bits);
  TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  TIFFSetField(tif, TIFFTAG_COMPRESSION, l.compression);
  TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, l.photometric);
  TIFFSetField(tif, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
  TIFFSetField(tif, TIFFTAG_XRESOLUTION, l.xDpi);
  TIFFSetField(tif, TIFFTAG_YRESOLUTION, l.yDpi);
  TIFFSetField(tif, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
  if (total > 1) {
    TIFFSetField(tif, TIFFTAG_SUBFILETYPE, FILETYPE_PAGE);
    TIFFSetField(tif, TIFFTAG_PAGENUMBER, static_cast<std::uint16_t>(index),
                 static_cast<std::uint16_t>(total));
  }
  switch (l.compression) {
    case COMPRESSION_LZW:
    case COMPRESSION_ADOBE_DEFLATE:
      TIFFSetField(tif, TIFFTAG_PREDICTOR, PREDICTOR_HORIZONTAL);
      break;
    case COMPRESSION_JPEG:
      // Photo TIFFs store JPEG as subsampled YCbCr; libtiff converts from RGB.
      TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_YCBCR);
      TIFFSetField(tif, TIFFTAG_YCBCRSUBSAMPLING, 2, 2);
      TIFFSetField(tif, TIFFTAG_JPEGCOLORMODE, JPEGCOLORMODE_RGB);
      TIFFSetField(tif, TIFFTAG_JPEGQUALITY, 85);
      break;
    default:
      break;
  }
}

// Fills row y of the page (packed in the file's sample layout).
using RowFn = std::function<void(std::uint32_t y, std::uint8_t* row)>;

bool WriteStrips(TIFF* tif, const Layout& l, std::uint32_t rowsPerStrip, const RowFn& fill) {
  TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP,
               rowsPerStrip ? rowsPerStrip : TIFFDefaultStripSize(tif, 0));
  std::vector<std::uint8_t> row(static_cast<std::size_t>(TIFFScanlineSize(tif)));
  for (std::uint32_t y = 0; y < l.height; ++y) {
    fill(y, row.data());
    if (TIFFWriteScanline(tif, row.data(), y, 0) < 0) return false;
  }
  return TIFFWriteDirectory(tif) != 0;
}

// Packs 1-byte ink into min-is-white bits, most significant first.
void PackInk(const InkPage& page, std::uint32_t y, std::uint8_t* row) {
  const std::uint8_t* ink = page.ink.data() + static_cast<std::size_t>(y) * page.width;
  std::memset(row, 0, (page.width + 7) / 8);
  for (std::uint32_t x = 0; x < page.width; ++x)
    if (ink[x]) row[x / 8] = static_cast<std::uint8_t>(row[x / 8] | (0x80u >> (x % 8)));
}

// Scanners write a bilevel page as one strip (rowsPerStrip 0); large-format
// scanners in strips of a few dozen rows.
bool Bilevel(TIFF* tif, std::uint32_t pages, const Layout& l, std::uint32_t rowsPerStrip = 0) {
  for (std::uint32_t p = 0; p < pages; ++p) {
    SetPageTags(tif, l, p, pages);
    if (l.compression == COMPRESSION_CCITTFAX3) TIFFSetField(tif, TIFFTAG_GROUP3OPTIONS, 0);
    const InkPage ink = TextPage(l.width, l.height, l.xDpi, l.yDpi, 1000 + p);
    if (!WriteStrips(tif, l, rowsPerStrip != 0 ? rowsPerStrip : l.height,
                     [&](std::uint32_t y, std::uint8_t* row) { PackInk(ink, y, row); }))
      return false;
  }
  return true;
}

bool Photo(TIFF* tif, std::uint32_t pages, const Layout& l, std::uint32_t rowsPerStrip) {
  for (std::uint32_t p = 0; p < pages; ++p) {
    SetPageTags(tif, l, p, pages);
    const PhotoField field(l.width, l.height, p);
    Noise noise(p + 1);
    std::vector<std::uint16_t> grey(l.bits == 16 ? l.width : 0);
    const bool ok = WriteStrips(tif, l, rowsPerStrip, [&](std::uint32_t y, std::uint8_t* row) {
      if (l.bits == 16) {
        field.Gray16Row(y, 0, l.width, grey.data(), noise);
        std::memcpy(row, grey.data(), grey.size() * 2);
      } else {
        field.RgbRow(y, 0, l.width, row, noise);
      }
    });
    if (!ok) return false;
  }
  return true;
}

bool TiledPhoto(TIFF* tif, const Layout& l, std::uint32_t tile) {
  SetPageTags(tif, l, 0, 1);
  TIFFSetField(tif, TIFFTAG_JPEGQUALITY, 80);
  TIFFSetField(tif, TIFFTAG_TILEWIDTH, tile);
  TIFFSetField(tif, TIFFTAG_TILELENGTH, tile);
  const PhotoField field(l.width, l.height, 5);
  Noise noise(5);
  std::vector<std::uint8_t> buffer(static_cast<std::size_t>(tile) * tile * 3);
  for (std::uint32_t ty = 0; ty < l.height; ty += tile) {
    for (std::uint32_t tx = 0; tx < l.width; tx += tile) {
      for (std::uint32_t r = 0; r < tile; ++r)
        field.RgbRow(ty + r, tx, tile, buffer.data() + static_cast<std::size_t>(r) * tile * 3,
                     noise);
      if (TIFFWriteTile(tif, buffer.data(), tx, ty, 0, 0) < 0) return false;
    }
  }
  return TIFFWriteDirectory(tif) != 0;
}

// Small screen-like colour pages: flat background, a few panels, dark text.
bool ScreenPages(TIFF* tif, std::uint32_t pages, const Layout& l) {
  for (std::uint32_t p = 0; p < pages; ++p) {
    SetPageTags(tif, l, p, pages);
    Noise noise(p + 77);
    const InkPage ink = TextPage(l.width, l.height, 96.0f, 96.0f, p + 5000);
    const std::uint32_t bg = 0xC0C0C0u + (noise.Next() & 0x3F3F3Fu);
    struct Panel {
      std::uint32_t x0, y0, x1, y1, rgb;
    };
    std::vector<Panel> panels;
    for (int i = 0; i < 3; ++i) {
      const std::uint32_t x0 = noise.Below(l.width - 100), y0 = noise.Below(l.height - 80);
      panels.push_back({x0, y0, x0 + 40 + noise.Below(200), y0 + 30 + noise.Below(150),
                        noise.Next() & 0xFFFFFFu});
    }
    const bool ok = WriteStrips(tif, l, 0, [&](std::uint32_t y, std::uint8_t* row) {
      for (std::uint32_t x = 0; x < l.width; ++x) {
        std::uint32_t rgb = bg - ((y / 16) & 7) * 0x030303u;  // banded gradient
        for (const Panel& panel : panels)
          if (x >= panel.x0 && x < panel.x1 && y >= panel.y0 && y < panel.y1) rgb = panel.rgb;
        if (ink.ink[static_cast<std::size_t>(y) * l.width + x]) rgb = 0x202020u;
        row[3 * x] = static_cast<std::uint8_t>(rgb >> 16);
        row[3 * x + 1] = static_cast<std::uint8_t>(rgb >> 8);
        row[3 * x + 2] = static_cast<std::uint8_t>(rgb);
      }
    });
    if (!ok) return false;
  }
  return true;
}

struct Kind {
  const char* name;
  const char* what;
  std::function<bool(TIFF*)> write;
};

const std::vector<Kind>& Kinds() {
  static const std::vector<Kind> kinds{
      {"g4-a4", "30 pages A4 300 dpi bilevel text, CCITT G4, 2480x3508",
       [](TIFF* t) {
         return Bilevel(
             t, 30, {2480, 3508, 1, 1, PHOTOMETRIC_MINISWHITE, COMPRESSION_CCITTFAX4, 300, 300});
       }},
      {"g3-fax", "10 pages fax 204x98 dpi bilevel text, CCITT G3, 1728x1100",
       [](TIFF* t) {
         return Bilevel(t, 10,
                        {1728, 1100, 1, 1, PHOTOMETRIC_MINISWHITE, COMPRESSION_CCITTFAX3, 204, 98});
       }},
      {"rgb-lzw", "5 pages 4000x3000 RGB photo, LZW with predictor",
       [](TIFF* t) {
         return Photo(t, 5, {4000, 3000, 3, 8, PHOTOMETRIC_RGB, COMPRESSION_LZW, 300, 300}, 0);
       }},
      {"rgb-jpeg", "5 pages 6000x4000 photo, JPEG (YCbCr 4:2:0) in 64-row strips",
       [](TIFF* t) {
         return Photo(t, 5, {6000, 4000, 3, 8, PHOTOMETRIC_RGB, COMPRESSION_JPEG, 300, 300}, 64);
       }},
      {"gray16-deflate", "3 pages 5000x5000 16-bit grey, Deflate with predictor",
       [](TIFF* t) {
         return Photo(
             t, 3, {5000, 5000, 1, 16, PHOTOMETRIC_MINISBLACK, COMPRESSION_ADOBE_DEFLATE, 300, 300},
             0);
       }},
      {"tiled-jpeg-20k", "1 page 20000x20000 photo, JPEG (YCbCr 4:2:0) in 256x256 tiles",
       [](TIFF* t) {
         return TiledPhoto(t, {20000, 20000, 3, 8, PHOTOMETRIC_RGB, COMPRESSION_JPEG, 300, 300},
                           256);
       }},
      {"rgb-lzw-20k", "1 page 20000x20000 RGB photo, LZW with predictor in 64-row strips",
       [](TIFF* t) {
         return Photo(t, 1, {20000, 20000, 3, 8, PHOTOMETRIC_RGB, COMPRESSION_LZW, 300, 300}, 64);
       }},
      {"a0-g4", "1 page A0 400 dpi bilevel drawing, CCITT G4 in 64-row strips, 13000x18700",
       [](TIFF* t) {
         return Bilevel(
             t, 1, {13000, 18700, 1, 1, PHOTOMETRIC_MINISWHITE, COMPRESSION_CCITTFAX4, 400, 400},
             64);
       }},
      {"tiny", "1 page 16x16 RGB, uncompressed: the process's own footprint",
       [](TIFF* t) {
         return Photo(t, 1, {16, 16, 3, 8, PHOTOMETRIC_RGB, COMPRESSION_NONE, 72, 72}, 0);
       }},
      {"lzw-1000", "1000 pages 640x480 RGB screen-like, LZW with predictor",
       [](TIFF* t) {
         return ScreenPages(t, 1000, {640, 480, 3, 8, PHOTOMETRIC_RGB, COMPRESSION_LZW, 96, 96});
       }},
  };
  return kinds;
}

int Usage() {
  std::fprintf(stderr, "usage: tavik-bench-make-tiff KIND OUT\nkinds:\n");
  for (const Kind& k : Kinds()) std::fprintf(stderr, "  %-16s %s\n", k.name, k.what);
  return 2;
}

}  // namespace
}  // namespace tavik::bench

int main(int argc, char** argv) {
  using namespace tavik::bench;
  if (argc != 3) return Usage();
  for (const Kind& kind : Kinds()) {
    if (std::strcmp(kind.name, argv[1]) != 0) continue;
    TiffHandle tif(TIFFOpen(argv[2], "w"));
    if (!tif) return 1;
    if (!kind.write(tif.get())) {
      std::fprintf(stderr, "tavik-bench-make-tiff: writing %s failed\n", argv[2]);
      return 1;
    }
    return 0;
  }
  return Usage();
}
