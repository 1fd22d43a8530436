// Writes one file of the benchmark corpus with the project's TIFF writer:
//   tavik-bench-make-tiff KIND OUT
// KIND is one of the names listed by running it without arguments. The content
// is synthetic and reproducible (same bytes on every run), see synthetic.h.
#include <lcms2.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <span>
#include <vector>

#include "bench/corpus/synthetic.h"
#include "tools/tiff_writer/tiff_page_writer.h"

namespace tavik::bench {
namespace {

using tiff_writer::Page;
using tiff_writer::TiffFileWriter;

// The settings a corpus kind gives every page: size, samples per pixel, bits per sample, TIFF
// photometric and compression codes, and resolution.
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

// Page `index` of `total` as the corpus stores it: top-left, resolution in
// inches, numbered when the file has several pages.
Page CorpusPage(const Layout& l, std::uint32_t index, std::uint32_t total) {
  Page page{.width = l.width,
            .height = l.height,
            .samples = {.photometric = l.photometric, .bits = l.bits, .colours = l.samples},
            .compression = {.scheme = l.compression},
            .resolution = {.x = l.xDpi, .y = l.yDpi, .unit = RESUNIT_INCH},
            .orientation = ORIENTATION_TOPLEFT};
  // Page numbers are written only in multi-page files, with the index counting from 0.
  if (total > 1) {
    page.number = tiff_writer::PageNumber{static_cast<std::uint16_t>(index),
                                          static_cast<std::uint16_t>(total)};
  }
  // LZW and Deflate get the horizontal predictor, which stores differences to the left neighbour
  // and so shrinks smooth gradients. JPEG pages switch to subsampled YCbCr at quality 85, and
  // other schemes are left as set.
  switch (l.compression) {
    case COMPRESSION_LZW:
    case COMPRESSION_ADOBE_DEFLATE:
      page.compression.predictor = PREDICTOR_HORIZONTAL;
      break;
    case COMPRESSION_JPEG:
      // Photo TIFFs store JPEG as subsampled YCbCr; libtiff converts from RGB.
      page.samples.photometric = PHOTOMETRIC_YCBCR;
      page.samples.ycbcrSubsampling = 2;
      page.compression.jpegQuality = 85;
      break;
    default:
      break;
  }
  return page;
}

// Scanners write a bilevel page as one strip (rowsPerStrip 0); large-format
// scanners in strips of a few dozen rows.
bool Bilevel(TiffFileWriter& file, std::uint32_t pages, const Layout& l,
             std::uint32_t rowsPerStrip = 0) {
  for (std::uint32_t p = 0; p < pages; ++p) {
    Page page = CorpusPage(l, p, pages);
    // A T4Options value of 0 selects plain one-dimensional Group 3 coding.
    if (l.compression == COMPRESSION_CCITTFAX3) page.compression.group3Options = 0;
    // Zero stands for a single strip, so the strip height becomes the page height: g4-a4 has one
    // 3508-row strip per page, and a0-g4 has 64-row strips.
    page.rowsPerStrip = rowsPerStrip != 0 ? rowsPerStrip : l.height;
    // The seed is 1000 plus the page index, so pages carry different text while every run writes
    // the same bytes.
    const InkPage ink = TextPage(l.width, l.height, l.xDpi, l.yDpi, 1000 + p);
    // Under MINISWHITE a sample of 1 is black, so ink turns black and paper white. Ink is captured
    // by reference, so the function is only valid during this iteration.
    page.pixel = [&ink](std::uint32_t x, std::uint32_t y, std::span<std::uint64_t> out) {
      out[0] = ink.ink[static_cast<std::size_t>(y) * ink.width + x] != 0 ? 1 : 0;
    };
    if (!file.Append(page)) return false;
  }
  return true;
}

// The field's pixels, drawing noise pixel after pixel in the order stored:
// RGB, or 16-bit grey.
tiff_writer::PixelFn PhotoPixels(const PhotoField& field, Noise& noise, std::uint16_t bits) {
  // Field and noise are captured by reference and must outlive the function. Each call draws the
  // next noise value, so pixels repeat across runs only when they are requested in the same order.
  return [&field, &noise, bits](std::uint32_t x, std::uint32_t y, std::span<std::uint64_t> out) {
    // 16-bit pages take one grey sample; any other depth is treated as 8-bit RGB and fills
    // out[0..2].
    if (bits == 16) {
      std::uint16_t grey = 0;
      field.Gray16Row(y, x, 1, &grey, noise);
      out[0] = grey;
      return;
    }
    std::uint8_t rgb[3];
    field.RgbRow(y, x, 1, rgb, noise);
    std::copy(rgb, rgb + 3, out.begin());
  };
}

// Adobe RGB (1998) as Little CMS makes it: its primaries, D65, gamma 563/256.
std::vector<std::uint8_t> AdobeRgbProfile() {
  // D65 white and the primaries as given; one curve with exponent 563/256 (about 2.2) serves all
  // three channels.
  cmsCIExyY white{0.3127, 0.3290, 1.0};
  const cmsCIExyYTRIPLE primaries{{0.64, 0.33, 1.0}, {0.21, 0.71, 1.0}, {0.15, 0.06, 1.0}};
  cmsToneCurve* gamma = cmsBuildGamma(nullptr, 563.0 / 256.0);
  cmsToneCurve* curves[3] = {gamma, gamma, gamma};
  cmsHPROFILE profile = cmsCreateRGBProfile(&white, &primaries, curves);
  cmsUInt32Number size = 0;
  // The first save, with a null buffer, only reports the size; the second fills a buffer of that
  // size.
  cmsSaveProfileToMem(profile, nullptr, &size);
  std::vector<std::uint8_t> bytes(size);
  cmsSaveProfileToMem(profile, bytes.data(), &size);
  // Profile and curve are released here, so only the serialized bytes leave the function.
  cmsCloseProfile(profile);
  cmsFreeToneCurve(gamma);
  return bytes;
}

// `icc`: the profile every page embeds (none when empty); the pixels are the
// same either way.
bool Photo(TiffFileWriter& file, std::uint32_t pages, const Layout& l, std::uint32_t rowsPerStrip,
           const std::vector<std::uint8_t>& icc = {}) {
  for (std::uint32_t p = 0; p < pages; ++p) {
    Page page = CorpusPage(l, p, pages);
    page.rowsPerStrip = rowsPerStrip;
    page.iccProfile = icc;
    // The field is seeded with the page index and the noise with the index plus one, so pages
    // within a file differ while runs repeat.
    const PhotoField field(l.width, l.height, p);
    Noise noise(p + 1);
    page.pixel = PhotoPixels(field, noise, l.bits);
    if (!file.Append(page)) return false;
  }
  return true;
}

bool TiledPhoto(TiffFileWriter& file, const Layout& l, std::uint32_t tile) {
  Page page = CorpusPage(l, 0, 1);
  // Overrides the quality 85 that CorpusPage sets for JPEG.
  page.compression.jpegQuality = 80;
  page.tileSize = tile;
  const PhotoField field(l.width, l.height, 5);
  Noise noise(5);
  page.pixel = PhotoPixels(field, noise, l.bits);
  return file.Append(page);
}

// Small screen-like colour pages: flat background, a few panels, dark text.
bool ScreenPages(TiffFileWriter& file, std::uint32_t pages, const Layout& l) {
  for (std::uint32_t p = 0; p < pages; ++p) {
    Page page = CorpusPage(l, p, pages);
    Noise noise(p + 77);
    const InkPage ink = TextPage(l.width, l.height, 96.0f, 96.0f, p + 5000);
    // Adding at most 0x3F to 0xC0 per channel reaches at most 0xFF, so no channel carries into the
    // next; the background stays light.
    const std::uint32_t bg = 0xC0C0C0u + (noise.Next() & 0x3F3F3Fu);
    struct Panel {
      std::uint32_t x0, y0, x1, y1, rgb;
    };
    std::vector<Panel> panels;
    for (int i = 0; i < 3; ++i) {
      // Panels start at least 100 columns and 80 rows before the right and bottom edges. They are
      // 40 to 239 wide and 30 to 179 tall, so they can run past the page, where the rectangle test
      // simply never matches.
      const std::uint32_t x0 = noise.Below(l.width - 100), y0 = noise.Below(l.height - 80);
      panels.push_back({x0, y0, x0 + 40 + noise.Below(200), y0 + 30 + noise.Below(150),
                        noise.Next() & 0xFFFFFFu});
    }
    page.pixel = [&](std::uint32_t x, std::uint32_t y, std::span<std::uint64_t> out) {
      // Subtracts 0 to 7 times 3 per channel in 16-row bands. At y = 40 the band is 2, so 6 comes
      // off each channel; channels start at or above 0xC0, so nothing borrows.
      std::uint32_t rgb = bg - ((y / 16) & 7) * 0x030303u;  // banded gradient
      // Where panels overlap the later one wins, and ink overrides everything in dark grey.
      for (const Panel& panel : panels)
        if (x >= panel.x0 && x < panel.x1 && y >= panel.y0 && y < panel.y1) rgb = panel.rgb;
      if (ink.ink[static_cast<std::size_t>(y) * l.width + x]) rgb = 0x202020u;
      out[0] = (rgb >> 16) & 0xFF;
      out[1] = (rgb >> 8) & 0xFF;
      out[2] = rgb & 0xFF;
    };
    if (!file.Append(page)) return false;
  }
  return true;
}

// A corpus entry: its command-line name, the description Usage prints, and the function that
// writes all pages into an open file.
struct Kind {
  const char* name;
  const char* what;
  std::function<bool(TiffFileWriter&)> write;
};

const std::vector<Kind>& Kinds() {
  // Built on first use and kept for the process; main and Usage walk it in this order.
  static const std::vector<Kind> kinds{
      {"g4-a4", "30 pages A4 300 dpi bilevel text, CCITT G4, 2480x3508",
       [](TiffFileWriter& t) {
         return Bilevel(
             t, 30, {2480, 3508, 1, 1, PHOTOMETRIC_MINISWHITE, COMPRESSION_CCITTFAX4, 300, 300});
       }},
      {"g3-fax", "10 pages fax 204x98 dpi bilevel text, CCITT G3, 1728x1100",
       [](TiffFileWriter& t) {
         return Bilevel(t, 10,
                        {1728, 1100, 1, 1, PHOTOMETRIC_MINISWHITE, COMPRESSION_CCITTFAX3, 204, 98});
       }},
      {"rgb-lzw", "5 pages 4000x3000 RGB photo, LZW with predictor",
       [](TiffFileWriter& t) {
         return Photo(t, 5, {4000, 3000, 3, 8, PHOTOMETRIC_RGB, COMPRESSION_LZW, 300, 300}, 0);
       }},
      {"rgb-jpeg", "5 pages 6000x4000 photo, JPEG (YCbCr 4:2:0) in 64-row strips",
       [](TiffFileWriter& t) {
         return Photo(t, 5, {6000, 4000, 3, 8, PHOTOMETRIC_RGB, COMPRESSION_JPEG, 300, 300}, 64);
       }},
      {"rgb-lzw-icc", "rgb-lzw with an embedded Adobe RGB (1998) profile",
       [](TiffFileWriter& t) {
         return Photo(t, 5, {4000, 3000, 3, 8, PHOTOMETRIC_RGB, COMPRESSION_LZW, 300, 300}, 0,
                      AdobeRgbProfile());
       }},
      {"rgb-jpeg-icc", "rgb-jpeg with an embedded Adobe RGB (1998) profile",
       [](TiffFileWriter& t) {
         return Photo(t, 5, {6000, 4000, 3, 8, PHOTOMETRIC_RGB, COMPRESSION_JPEG, 300, 300}, 64,
                      AdobeRgbProfile());
       }},
      {"gray16-deflate", "3 pages 5000x5000 16-bit grey, Deflate with predictor",
       [](TiffFileWriter& t) {
         return Photo(
             t, 3, {5000, 5000, 1, 16, PHOTOMETRIC_MINISBLACK, COMPRESSION_ADOBE_DEFLATE, 300, 300},
             0);
       }},
      {"tiled-jpeg-20k", "1 page 20000x20000 photo, JPEG (YCbCr 4:2:0) in 256x256 tiles",
       [](TiffFileWriter& t) {
         return TiledPhoto(t, {20000, 20000, 3, 8, PHOTOMETRIC_RGB, COMPRESSION_JPEG, 300, 300},
                           256);
       }},
      {"rgb-lzw-20k", "1 page 20000x20000 RGB photo, LZW with predictor in 64-row strips",
       [](TiffFileWriter& t) {
         return Photo(t, 1, {20000, 20000, 3, 8, PHOTOMETRIC_RGB, COMPRESSION_LZW, 300, 300}, 64);
       }},
      {"a0-g4", "1 page A0 400 dpi bilevel drawing, CCITT G4 in 64-row strips, 13000x18700",
       [](TiffFileWriter& t) {
         return Bilevel(
             t, 1, {13000, 18700, 1, 1, PHOTOMETRIC_MINISWHITE, COMPRESSION_CCITTFAX4, 400, 400},
             64);
       }},
      {"tiny", "1 page 16x16 RGB, uncompressed: the process's own footprint",
       [](TiffFileWriter& t) {
         return Photo(t, 1, {16, 16, 3, 8, PHOTOMETRIC_RGB, COMPRESSION_NONE, 72, 72}, 0);
       }},
      {"lzw-1000", "1000 pages 640x480 RGB screen-like, LZW with predictor",
       [](TiffFileWriter& t) {
         return ScreenPages(t, 1000, {640, 480, 3, 8, PHOTOMETRIC_RGB, COMPRESSION_LZW, 96, 96});
       }},
  };
  return kinds;
}

int Usage() {
  std::fprintf(stderr, "usage: tavik-bench-make-tiff KIND OUT\nkinds:\n");
  for (const Kind& k : Kinds()) std::fprintf(stderr, "  %-16s %s\n", k.name, k.what);
  // Exit status 2 marks a usage error, whether the argument count is wrong or the kind is unknown.
  return 2;
}

}  // namespace
}  // namespace tavik::bench

int main(int argc, char** argv) {
  using namespace tavik::bench;
  if (argc != 3) return Usage();
  for (const Kind& kind : Kinds()) {
    if (std::strcmp(kind.name, argv[1]) != 0) continue;
    TiffFileWriter file(argv[2]);
    // An unopenable output exits with 1 without printing its own message.
    if (!file.IsOpen()) return 1;
    if (!kind.write(file)) {
      std::fprintf(stderr, "tavik-bench-make-tiff: writing %s failed\n", argv[2]);
      return 1;
    }
    return 0;
  }
  // Reached only when no kind matched argv[1].
  return Usage();
}
