// How the current page of a source TIFF is stored, read from its tags at
// once: what decides whether a PDF can take its data as it is.
#pragma once

#include <tiffio.h>

#include <cstdint>
#include <vector>

#include "platform/export/tiff_source.h"
#include "platform/tiff/tiff_directory.h"

namespace tavik {

struct StoredPage {
  TiffPageLayout layout;  // stored size, resolutions, orientation
  std::uint16_t bits = 1;
  std::uint16_t samples = 1;
  std::uint16_t extraSamples = 0;
  std::uint16_t photometric = PHOTOMETRIC_MINISWHITE;
  std::uint16_t compression = COMPRESSION_NONE;
  std::uint16_t planar = PLANARCONFIG_CONTIG;
  std::uint16_t fillOrder = FILLORDER_MSB2LSB;
  std::uint16_t sampleFormat = SAMPLEFORMAT_UINT;
  std::uint16_t inkSet = INKSET_CMYK;
  std::uint32_t group3Options = 0;
  bool tiled = false;
  std::uint32_t blockWidth = 0;          // tile width, or the page's width for strips
  std::uint32_t blockHeight = 0;         // tile height, or rows per strip
  std::uint32_t blocks = 0;              // strips or tiles
  std::vector<StoredBlock> places;       // where each is stored
  std::vector<std::uint8_t> jpegTables;  // empty when none
  // The colour map, 8 bits a value, red then green then blue: palette pages only.
  std::vector<std::uint8_t> colourMap;

  std::uint32_t blocksAcross() const { return (layout.storedWidth + blockWidth - 1) / blockWidth; }
};

// The current page of `source`.
StoredPage ReadStoredPage(const TiffSource& source);

}  // namespace tavik
