/*
 * Turns each Page description into one TIFF directory. Append sets the layout tags and then the
 * page tags, writes the pixel data through WriteTiles or WriteStrips, and closes the directory.
 * Both writers fill a row buffer through PackRow, which asks the page's pixel function for one
 * pixel's samples at a time and places each sample with PutSample. With separate planes, each
 * plane is written in full before the next, one sample per pixel. The tags must be set before
 * buffer sizes are read back from libtiff, because those sizes are derived from them.
 */
#include "tools/tiff_writer/tiff_page_writer.h"

#include <algorithm>
#include <bit>

namespace tavik::tiff_writer {
namespace {

std::uint16_t SamplesPerPixel(const Samples& samples) {
  return static_cast<std::uint16_t>(samples.colours + samples.extras.size());
}

// Writes sample number `index` of a row: whole bytes in the machine's order,
// other widths packed most significant bit first (the row starts zeroed).
void PutSample(std::uint8_t* row, std::uint64_t index, std::uint16_t bits, std::uint64_t value) {
  // At 8 bits the sample index is also the byte offset.
  if (bits == 8) {
    row[index] = static_cast<std::uint8_t>(value);
    return;
  }
  if (bits % 8 == 0) {
    const std::size_t bytes = bits / 8;
    std::uint8_t* at = row + index * bytes;
    for (std::size_t i = 0; i < bytes; ++i) {
      // A 16-bit 0x1234 on a little-endian machine gives at[0] = 0x34 and at[1] = 0x12.
      const std::size_t shift = std::endian::native == std::endian::little ? i : bytes - 1 - i;
      at[i] = static_cast<std::uint8_t>(value >> (8 * shift));
    }
    return;
  }
  // This path only ORs in one-bits, so it depends on the row being zeroed. For example, 4-bit
  // sample 3 fills bits 12 to 15, which is the low nibble of byte 1.
  for (unsigned b = 0; b < bits; ++b) {
    const std::uint64_t bit = index * bits + b;
    if ((value >> (bits - 1 - b)) & 1)
      row[bit / 8] |= static_cast<std::uint8_t>(0x80u >> (bit % 8));
  }
}

// Packs `count` pixels of row y from page column x0 into `row` (`bytes` long):
// every sample, or sample `plane` alone when the planes are separate.
void PackRow(const Page& page, std::uint32_t y, std::uint32_t x0, std::uint32_t count,
             std::uint16_t plane, std::uint8_t* row, std::size_t bytes,
             std::vector<std::uint64_t>& pixel) {
  // Needed for the sub-byte path of PutSample, and it also clears the padding bits at the end of
  // the row.
  std::fill(row, row + bytes, std::uint8_t{0});
  const bool separate = page.samples.separate;
  std::uint64_t index = 0;
  for (std::uint32_t i = 0; i < count; ++i) {
    page.pixel(x0 + i, y, pixel);
    // In a separate plane only the sample of this plane goes in, so the sample index counts
    // pixels.
    if (separate) {
      PutSample(row, index++, page.samples.bits, pixel[plane]);
      continue;
    }
    for (const std::uint64_t value : pixel) PutSample(row, index++, page.samples.bits, value);
  }
}

void SetLayoutTags(TIFF* tif, const Page& page) {
  const Samples& s = page.samples;
  TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, page.width);
  TIFFSetField(tif, TIFFTAG_IMAGELENGTH, page.height);
  TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, SamplesPerPixel(s));
  TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, s.bits);
  if (s.format) TIFFSetField(tif, TIFFTAG_SAMPLEFORMAT, *s.format);
  TIFFSetField(tif, TIFFTAG_PLANARCONFIG, s.separate ? PLANARCONFIG_SEPARATE : PLANARCONFIG_CONTIG);
  TIFFSetField(tif, TIFFTAG_COMPRESSION, page.compression.scheme);
  TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, s.photometric);
  if (page.compression.predictor != PREDICTOR_NONE) {
    TIFFSetField(tif, TIFFTAG_PREDICTOR, page.compression.predictor);
  }
  if (!s.extras.empty()) {
    TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, static_cast<std::uint16_t>(s.extras.size()),
                 s.extras.data());
  }
  if (s.photometric == PHOTOMETRIC_PALETTE) {
    TIFFSetField(tif, TIFFTAG_COLORMAP, s.red.data(), s.green.data(), s.blue.data());
  }
  if (s.range) {
    TIFFSetField(tif, TIFFTAG_SMINSAMPLEVALUE, s.range->low);
    TIFFSetField(tif, TIFFTAG_SMAXSAMPLEVALUE, s.range->high);
  }
  if (s.photometric == PHOTOMETRIC_YCBCR) {
    if (s.ycbcrSubsampling) {
      // The same factor is written for both directions.
      TIFFSetField(tif, TIFFTAG_YCBCRSUBSAMPLING, *s.ycbcrSubsampling, *s.ycbcrSubsampling);
    }
    // libjpeg converts the RGB rows it is given to YCbCr and subsamples them.
    TIFFSetField(tif, TIFFTAG_JPEGCOLORMODE, JPEGCOLORMODE_RGB);
  }
  if (page.compression.jpegQuality) {
    TIFFSetField(tif, TIFFTAG_JPEGQUALITY, *page.compression.jpegQuality);
  }
  if (page.compression.group3Options) {
    TIFFSetField(tif, TIFFTAG_GROUP3OPTIONS, *page.compression.group3Options);
  }
}

void SetPageTags(TIFF* tif, const Page& page) {
  if (page.orientation) TIFFSetField(tif, TIFFTAG_ORIENTATION, *page.orientation);
  if (page.resolution.x) TIFFSetField(tif, TIFFTAG_XRESOLUTION, *page.resolution.x);
  if (page.resolution.y) TIFFSetField(tif, TIFFTAG_YRESOLUTION, *page.resolution.y);
  if (page.resolution.unit) TIFFSetField(tif, TIFFTAG_RESOLUTIONUNIT, *page.resolution.unit);
  // A page number also marks the directory's subfile type as a page.
  if (page.number) {
    TIFFSetField(tif, TIFFTAG_SUBFILETYPE, FILETYPE_PAGE);
    TIFFSetField(tif, TIFFTAG_PAGENUMBER, page.number->index, page.number->total);
  }
  if (!page.software.empty()) TIFFSetField(tif, TIFFTAG_SOFTWARE, page.software.c_str());
  if (!page.iccProfile.empty()) {
    TIFFSetField(tif, TIFFTAG_ICCPROFILE, static_cast<std::uint32_t>(page.iccProfile.size()),
                 page.iccProfile.data());
  }
}

bool WriteTiles(TIFF* tif, const Page& page, std::uint16_t planes) {
  const std::uint32_t size = page.tileSize;
  // These tags are set first because TIFFTileRowSize64 and TIFFTileSize64 below depend on them.
  TIFFSetField(tif, TIFFTAG_TILEWIDTH, size);
  TIFFSetField(tif, TIFFTAG_TILELENGTH, size);
  const auto rowBytes = static_cast<std::size_t>(TIFFTileRowSize64(tif));
  std::vector<std::uint8_t> tile(static_cast<std::size_t>(TIFFTileSize64(tif)));
  std::vector<std::uint64_t> pixel(SamplesPerPixel(page.samples));
  for (std::uint16_t plane = 0; plane < planes; ++plane) {
    for (std::uint32_t ty = 0; ty < page.height; ty += size) {
      for (std::uint32_t tx = 0; tx < page.width; tx += size) {
        // Every tile is packed to its full size, so the pixel function is also called for rows and
        // columns past the page edge.
        for (std::uint32_t r = 0; r < size; ++r) {
          PackRow(page, ty + r, tx, size, plane, tile.data() + r * rowBytes, rowBytes, pixel);
        }
        // The z coordinate is 0, and the sample argument selects the plane.
        if (TIFFWriteTile(tif, tile.data(), tx, ty, 0, plane) < 0) return false;
      }
    }
  }
  return true;
}

bool WriteStrips(TIFF* tif, const Page& page, std::uint16_t planes) {
  // A rowsPerStrip of 0 lets TIFFDefaultStripSize choose the strip height.
  TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP,
               page.rowsPerStrip > 0 ? page.rowsPerStrip : TIFFDefaultStripSize(tif, 0));
  std::vector<std::uint8_t> row(static_cast<std::size_t>(TIFFScanlineSize64(tif)));
  std::vector<std::uint64_t> pixel(SamplesPerPixel(page.samples));
  for (std::uint16_t plane = 0; plane < planes; ++plane) {
    for (std::uint32_t y = 0; y < page.height; ++y) {
      PackRow(page, y, 0, page.width, plane, row.data(), row.size(), pixel);
      // With separate planes, the rows of each plane are written from the top again.
      if (TIFFWriteScanline(tif, row.data(), y, plane) < 0) return false;
    }
  }
  return true;
}

}  // namespace

// "w8" opens the file as BigTIFF. When TIFFOpen fails, tif_ holds null and Append returns false.
TiffFileWriter::TiffFileWriter(const std::string& path, bool bigTiff)
    : tif_(TIFFOpen(path.c_str(), bigTiff ? "w8" : "w")) {}

bool TiffFileWriter::Append(const Page& page) {
  TIFF* tif = tif_.get();
  if (tif == nullptr) return false;
  SetLayoutTags(tif, page);
  SetPageTags(tif, page);
  // For separate storage there is one plane per sample, 4 for RGB with one extra sample, and
  // otherwise a single interleaved plane.
  const std::uint16_t planes = page.samples.separate ? SamplesPerPixel(page.samples) : 1;
  const bool written =
      page.tileSize > 0 ? WriteTiles(tif, page, planes) : WriteStrips(tif, page, planes);
  // TIFFWriteDirectory returns 0 on failure; writing the directory ends this page so that the next
  // Append begins a new one.
  return written && TIFFWriteDirectory(tif) != 0;
}

}  // namespace tavik::tiff_writer
