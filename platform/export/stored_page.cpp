/*
 * Reads the current directory's tags into a StoredPage in one pass, with libtiff's defaults where
 * a tag may be absent, so the planners decide from plain fields. Block sizes are kept at least one
 * so blocksAcross can divide by them, and JPEG tables and palette colours are copied out of
 * libtiff's storage into the page.
 */
#include "platform/export/stored_page.h"

#include <algorithm>

namespace tavik {
namespace {

// The colour map as 8-bit values: 16-bit maps as the format has them, and
// maps some writers store with 8-bit values, taken as they are.
std::vector<std::uint8_t> ColourMap(TIFF* tif, std::uint16_t bits) {
  std::uint16_t* red = nullptr;
  std::uint16_t* green = nullptr;
  std::uint16_t* blue = nullptr;
  // A map has 1 << bits entries a channel, so 4 bits gives 16; pages over 8 bits get no map.
  if (bits > 8 || TIFFGetField(tif, TIFFTAG_COLORMAP, &red, &green, &blue) != 1) return {};
  const std::size_t entries = std::size_t{1} << bits;
  // If every value in all three channels is under 256 the map is taken as 8-bit; otherwise each
  // keeps its high byte, 0xFFFF becoming 255 and 0x8000 becoming 128.
  bool eightBit = true;
  for (const std::uint16_t* channel : {red, green, blue}) {
    eightBit &= std::all_of(channel, channel + entries, [](std::uint16_t v) { return v < 256; });
  }
  std::vector<std::uint8_t> map;
  map.reserve(entries * 3);
  // The map is interleaved: red, green, blue for entry 0, then entry 1.
  for (std::size_t i = 0; i < entries; ++i) {
    for (const std::uint16_t* channel : {red, green, blue}) {
      map.push_back(static_cast<std::uint8_t>(eightBit ? channel[i] : channel[i] >> 8));
    }
  }
  return map;
}

}  // namespace

StoredPage ReadStoredPage(const TiffSource& source) {
  TIFF* tif = source.tif();
  StoredPage page;
  page.layout = ReadPageLayout(tif);
  TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &page.bits);
  TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &page.samples);
  std::uint16_t* extras = nullptr;
  TIFFGetFieldDefaulted(tif, TIFFTAG_EXTRASAMPLES, &page.extraSamples, &extras);
  // Not defaulted: a page without the tag keeps the struct's MINISWHITE.
  TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &page.photometric);
  TIFFGetFieldDefaulted(tif, TIFFTAG_COMPRESSION, &page.compression);
  TIFFGetFieldDefaulted(tif, TIFFTAG_PLANARCONFIG, &page.planar);
  TIFFGetFieldDefaulted(tif, TIFFTAG_FILLORDER, &page.fillOrder);
  TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLEFORMAT, &page.sampleFormat);
  TIFFGetFieldDefaulted(tif, TIFFTAG_INKSET, &page.inkSet);
  if (page.compression == COMPRESSION_CCITTFAX3) {
    // Other compressions keep options 0.
    TIFFGetField(tif, TIFFTAG_GROUP3OPTIONS, &page.group3Options);
  }
  page.tiled = TIFFIsTiled(tif) != 0;
  if (page.tiled) {
    TIFFGetField(tif, TIFFTAG_TILEWIDTH, &page.blockWidth);
    TIFFGetField(tif, TIFFTAG_TILELENGTH, &page.blockHeight);
    page.blocks = TIFFNumberOfTiles(tif);
  } else {
    page.blockWidth = page.layout.storedWidth;
    TIFFGetFieldDefaulted(tif, TIFFTAG_ROWSPERSTRIP, &page.blockHeight);
    // Rows per strip may exceed the page, so a single-strip page of 1000 rows gets a block height
    // of 1000.
    page.blockHeight = std::min(page.blockHeight, page.layout.storedHeight);
    page.blocks = TIFFNumberOfStrips(tif);
  }
  page.blockWidth = std::max<std::uint32_t>(page.blockWidth, 1);
  page.blockHeight = std::max<std::uint32_t>(page.blockHeight, 1);
  std::uint32_t count = 0;
  const std::uint8_t* tables = nullptr;
  if (page.compression == COMPRESSION_JPEG &&
      TIFFGetField(tif, TIFFTAG_JPEGTABLES, &count, &tables) == 1 && tables != nullptr) {
    page.jpegTables.assign(tables, tables + count);
  }
  // Block places come from the source, so blocks and places can differ if the source reports
  // otherwise.
  page.places = source.Blocks();
  if (page.photometric == PHOTOMETRIC_PALETTE) page.colourMap = ColourMap(tif, page.bits);
  return page;
}

}  // namespace tavik
