#include "tests/codec/libtiff_reference.h"

#include <tiffio.h>

#include <algorithm>
#include <string>

namespace tavik::testing {
namespace {

// Where stored row 0 and stored column 0 lie on screen, straight from the
// definition of the Orientation tag.
enum class Edge { Top, Bottom, Left, Right };
struct Placement {
  Edge row0;
  Edge column0;
};

Placement PlacementFor(std::uint16_t orientation) {
  switch (orientation) {
    case 2:
      return {Edge::Top, Edge::Right};
    case 3:
      return {Edge::Bottom, Edge::Right};
    case 4:
      return {Edge::Bottom, Edge::Left};
    case 5:
      return {Edge::Left, Edge::Top};
    case 6:
      return {Edge::Right, Edge::Top};
    case 7:
      return {Edge::Right, Edge::Bottom};
    case 8:
      return {Edge::Left, Edge::Bottom};
    default:
      return {Edge::Top, Edge::Left};
  }
}

// Sets the upright coordinate that `edge` governs to `distance` from that edge.
void PlaceFrom(Edge edge, std::uint32_t distance, std::uint32_t width, std::uint32_t height,
               std::uint32_t* x, std::uint32_t* y) {
  switch (edge) {
    case Edge::Top:
      *y = distance;
      break;
    case Edge::Bottom:
      *y = height - 1 - distance;
      break;
    case Edge::Left:
      *x = distance;
      break;
    case Edge::Right:
      *x = width - 1 - distance;
      break;
  }
}

float Dpi(TIFF* tif, ttag_t tag, std::uint16_t unit) {
  float value = 0.0f;
  if (!TIFFGetField(tif, tag, &value) || !(value > 0.0f)) return 72.0f;  // TIFF default
  return unit == RESUNIT_CENTIMETER ? static_cast<float>(static_cast<double>(value) * 2.54) : value;
}

ReferencePage ReadPage(TIFF* tif, std::uint64_t maxPixels) {
  ReferencePage page;
  std::uint32_t storedWidth = 0;
  std::uint32_t storedHeight = 0;
  TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &storedWidth);
  TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &storedHeight);
  std::uint16_t unit = RESUNIT_INCH;
  TIFFGetFieldDefaulted(tif, TIFFTAG_RESOLUTIONUNIT, &unit);
  const float storedX = Dpi(tif, TIFFTAG_XRESOLUTION, unit);
  const float storedY = Dpi(tif, TIFFTAG_YRESOLUTION, unit);
  std::uint16_t orientation = ORIENTATION_TOPLEFT;
  TIFFGetFieldDefaulted(tif, TIFFTAG_ORIENTATION, &orientation);
  if (orientation < 1 || orientation > 8) orientation = ORIENTATION_TOPLEFT;
  const bool transposed = orientation >= 5;
  page.width = transposed ? storedHeight : storedWidth;
  page.height = transposed ? storedWidth : storedHeight;
  page.xDpi = transposed ? storedY : storedX;
  page.yDpi = transposed ? storedX : storedY;
  TIFFGetFieldDefaulted(tif, TIFFTAG_PHOTOMETRIC, &page.photometric);
  TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &page.bitsPerSample);
  TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &page.samplesPerPixel);
  std::uint16_t* extras = nullptr;
  if (!TIFFGetField(tif, TIFFTAG_EXTRASAMPLES, &page.extraSamples, &extras)) page.extraSamples = 0;
  std::uint16_t format = SAMPLEFORMAT_UINT;
  std::uint16_t planar = PLANARCONFIG_CONTIG;
  TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLEFORMAT, &format);
  TIFFGetFieldDefaulted(tif, TIFFTAG_PLANARCONFIG, &planar);
  // LogL and LogLuv samples are signed by definition and decoded as such.
  page.signedSamples = format == SAMPLEFORMAT_INT && page.photometric != PHOTOMETRIC_LOGL &&
                       page.photometric != PHOTOMETRIC_LOGLUV;
  static const char* const kFormats[] = {"?",    "uint",        "int",          "float",
                                         "void", "complex int", "complex float"};
  page.layout = std::to_string(page.samplesPerPixel) + "x" + std::to_string(page.bitsPerSample) +
                "-bit " + (format < 7 ? kFormats[format] : "?") + ", photometric " +
                std::to_string(page.photometric) +
                (planar == PLANARCONFIG_SEPARATE ? ", planes" : "") +
                (page.extraSamples > 0 ? ", " + std::to_string(page.extraSamples) + " extra" : "");

  const std::uint64_t pixels = std::uint64_t{storedWidth} * storedHeight;
  if (pixels == 0 || pixels > maxPixels) return page;
  // Asking for the file's own orientation makes libtiff flip nothing: the
  // raster comes back in stored row order, top row first. Stopping at the
  // first strip or tile that cannot be read: told to go on, libtiff draws what
  // its buffer held before in that block's place, which is no reference.
  std::vector<std::uint32_t> raster(static_cast<std::size_t>(pixels), 0);
  page.pixelsRead =
      TIFFReadRGBAImageOriented(tif, storedWidth, storedHeight, raster.data(), orientation, 1) != 0;
  if (!page.pixelsRead) return page;

  const Placement placement = PlacementFor(orientation);
  page.overWhite.assign(static_cast<std::size_t>(pixels), 0);
  page.premultiplied.assign(static_cast<std::size_t>(pixels), 0);
  for (std::uint32_t sy = 0; sy < storedHeight; ++sy) {
    for (std::uint32_t sx = 0; sx < storedWidth; ++sx) {
      const std::uint32_t p = raster[static_cast<std::size_t>(sy) * storedWidth + sx];
      const std::uint32_t a = TIFFGetA(p);
      if (a != 255) page.translucent = true;
      // Premultiplied colour over opaque white.
      const auto over = [&](std::uint32_t c) { return std::min<std::uint32_t>(255, c + 255 - a); };
      const std::uint32_t shown =
          0xFF000000u | (over(TIFFGetR(p)) << 16) | (over(TIFFGetG(p)) << 8) | over(TIFFGetB(p));
      std::uint32_t x = 0;
      std::uint32_t y = 0;
      PlaceFrom(placement.row0, sy, page.width, page.height, &x, &y);
      PlaceFrom(placement.column0, sx, page.width, page.height, &x, &y);
      const std::size_t at = static_cast<std::size_t>(y) * page.width + x;
      page.overWhite[at] = shown;
      page.premultiplied[at] = (a << 24) | (TIFFGetR(p) << 16) | (TIFFGetG(p) << 8) | TIFFGetB(p);
    }
  }
  return page;
}

}  // namespace

bool SamplesReadable(const std::string& path, std::uint32_t index, bool mapped) {
  TIFFSetErrorHandler(nullptr);
  TIFFSetWarningHandler(nullptr);
  TIFF* tif = TIFFOpen(path.c_str(), mapped ? "r" : "rm");
  if (tif == nullptr) return false;
  bool readable = TIFFSetDirectory(tif, static_cast<tdir_t>(index)) != 0;
  if (readable) {
    const bool tiled = TIFFIsTiled(tif) != 0;
    const tmsize_t size = tiled ? TIFFTileSize(tif) : TIFFStripSize(tif);
    const std::uint32_t count = tiled ? TIFFNumberOfTiles(tif) : TIFFNumberOfStrips(tif);
    std::vector<std::uint8_t> buffer(size > 0 ? static_cast<std::size_t>(size) : 0);
    readable = size > 0;
    for (std::uint32_t i = 0; i < count && readable; ++i) {
      readable = (tiled ? TIFFReadEncodedTile(tif, i, buffer.data(), size)
                        : TIFFReadEncodedStrip(tif, i, buffer.data(), size)) >= 0;
    }
  }
  TIFFClose(tif);
  return readable;
}

ReferenceFile ReadReference(const std::string& path, bool mapped, std::uint64_t maxPixels) {
  TIFFSetErrorHandler(nullptr);
  TIFFSetWarningHandler(nullptr);
  ReferenceFile file;
  // Without a memory map, as the viewer reads: a mapped file can shrink under
  // the reader. (libtiff is more lenient through a map about strips and tiles
  // whose byte count is larger than their data needs.)
  TIFF* tif = TIFFOpen(path.c_str(), mapped ? "r" : "rm");
  if (tif == nullptr) return file;
  file.opened = true;
  do {
    file.pages.push_back(ReadPage(tif, maxPixels));
  } while (TIFFReadDirectory(tif));
  TIFFClose(tif);
  return file;
}

}  // namespace tavik::testing
