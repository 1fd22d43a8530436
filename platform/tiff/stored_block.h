// One strip or tile position of a TIFF page, read from every stored plane a
// RowConversion takes into reused buffers, and converted row by row into page
// pixels. What the whole-page decoder, the tiles of huge tiled pages and
// bands of strips read their stored pixels through.
#pragma once

#include <tiffio.h>

#include <array>
#include <cstdint>
#include <vector>

#include "platform/raster/decoded_page.h"
#include "platform/tiff/row_conversion.h"
#include "platform/tiff/tiff_samples.h"

namespace tavik {

class StoredBlock {
 public:
  // Over libtiff's current directory (layout `s`), whose blocks `conversion`
  // converts; both must outlive the block. A JPEG page's colour mode must be
  // set on the handle before, as it changes the sizes read here.
  StoredBlock(TIFF* tif, const SampleLayout& s, const RowConversion& conversion);

  // Whether the stored rows are plain samples as the conversion reads them
  // (else libtiff lays them out otherwise, e.g. subsampled, and they are not
  // read here).
  bool Plain() const { return plain_; }
  // Bytes one position takes in all its planes.
  std::uint64_t Bytes() const { return planeBytes_ * conversion_.planes().size(); }

  // Reads the block whose top-left page pixel is (x, y), both multiples of the
  // block's sides. False when a plane could not be decoded, or libtiff said
  // data of it was lost (see LossWatch); that plane's buffer then holds what the
  // decoder produced, over StoredWhiteByte. The
  // buffers are allocated on the first read (std::bad_alloc if they cannot be).
  bool Read(std::uint32_t x, std::uint32_t y);

  // Converts row `r` of the block read, its first `columns` pixels, into `out`
  // from pixel x0 on (a multiple of 8 for Bilevel): where every reader of
  // stored blocks gets its full-resolution rows in the page's format.
  void ConvertRow(std::uint32_t r, std::uint8_t* out, std::uint32_t x0,
                  std::uint32_t columns) const;

  // Converts `rows` rows of `columns` pixels each from the block's first into
  // `page`, the block's top-left pixel going to page pixel (x0, y0).
  void ConvertInto(DecodedPage& page, std::uint32_t x0, std::uint32_t y0, std::uint32_t columns,
                   std::uint32_t rows) const;

 private:
  // Decodes one plane of the block into `buffer`; false when libtiff failed.
  bool ReadPlane(std::uint32_t x, std::uint32_t y, std::uint16_t plane,
                 std::vector<std::uint8_t>& buffer) const;

  TIFF* tif_;
  const SampleLayout& s_;
  const RowConversion& conversion_;
  bool plain_ = false;
  std::uint64_t planeBytes_ = 0;  // one plane's block
  std::size_t rowBytes_ = 0;      // one stored row of one plane
  std::array<std::vector<std::uint8_t>, RowConversion::kMaxPlanes> buffers_;
};

}  // namespace tavik
