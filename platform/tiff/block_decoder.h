// The cells of a page drawn from its blocks (see BlockPage), decoded through one
// libtiff handle: the state one thread needs (the handle, a stored block's
// buffers, a raw tile, a converted row). A BlockPage keeps one for its own
// handle and one for each worker that decodes beside it.
#pragma once

#include <tiffio.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/raster/colour_transform.h"
#include "platform/raster/decoded_page.h"
#include "platform/tiff/jpeg_tile_decoder.h"
#include "platform/tiff/row_conversion.h"
#include "platform/tiff/stored_block.h"
#include "platform/tiff/tiff_samples.h"

namespace tavik {

// What every decoder of one page shares, read once from its directory.
struct PageBlocks {
  SampleLayout layout;                       // sizes in page pixels
  toff_t directory = 0;                      // the page's directory
  PixelFormat format = PixelFormat::Rgb32;   // level 0's; reduced levels of bilevel are Gray8
  std::optional<RowConversion> conversion;   // how plain blocks convert; none for YCbCr JPEG
  bool plain = false;                        // blocks can be read through libtiff as samples
  std::optional<JpegTileColour> jpegColour;  // set when the blocks are JPEG
  std::vector<std::uint8_t> jpegTables;
  std::shared_ptr<const ColourTransform> jpegColourStep;  // JPEG blocks' colour step, if any
  unsigned alignedLevels = 0;                             // s: 2^s divides both block sides
};

// Copies the part of `from` (whose top-left pixel is at (fromLeft, fromTop))
// that overlaps `to` (top-left at (toLeft, toTop)); all in pixels of one level.
// Bilevel pages start on whole bytes: both lefts are multiples of 8.
void CopyOverlap(const DecodedPage& from, std::uint32_t fromLeft, std::uint32_t fromTop,
                 DecodedPage& to, std::uint32_t toLeft, std::uint32_t toTop);

class BlockDecoder {
 public:
  // Over `tif`, a handle on the page's file; both must outlive the decoder.
  BlockDecoder(TIFF* tif, const PageBlocks& page);
  BlockDecoder(const BlockDecoder&) = delete;
  BlockDecoder& operator=(const BlockDecoder&) = delete;

  // Cell (column, row) of level `level` (see BlockPage). A cell whose blocks
  // cannot all be read in full is still returned, white where nothing was
  // decoded, and *damage then says why (the first block's reason).
  DecodedPage DecodeCell(unsigned level, std::uint32_t column, std::uint32_t row,
                         std::optional<std::string>* damage);

  // Stored blocks decoded so far (each decode of one block counts once).
  std::uint64_t BlocksDecoded() const { return blocksDecoded_; }

 private:
  DecodedPage DecodeTile(std::uint32_t column, std::uint32_t row, unsigned level,
                         std::optional<std::string>* damage);
  // The strips of a band cell of level `level`, row `row`, whose rows are
  // reduced straight from the page's: streamed through one reduction.
  DecodedPage DecodeStrips(std::uint32_t row, unsigned level, std::optional<std::string>* damage);
  std::optional<DecodedPage> DecodeJpeg(std::uint32_t tile, std::uint32_t partWidth,
                                        std::uint32_t partHeight, unsigned level, std::string* why,
                                        bool* lost);
  // The block whose top-left page pixel is (x, y), its first `rows` rows of
  // `columns` pixels converted and handed to `sink` one by one (white rows
  // for a block that yields none). False when the block was not read in full.
  template <typename Sink>
  bool StreamPlain(std::uint32_t x, std::uint32_t y, std::uint32_t columns, std::uint32_t rows,
                   Sink&& sink);
  bool AtDirectory();

  TIFF* tif_;
  const PageBlocks& page_;
  std::optional<StoredBlock> block_;  // plain blocks read through libtiff, when they are
  std::vector<std::uint8_t> raw_;     // one stored JPEG block, reused
  std::vector<std::uint8_t> row_;     // one converted row, reused
  std::vector<std::uint32_t> sums_;   // a row reduction's sums, reused
  std::uint64_t blocksDecoded_ = 0;
};

}  // namespace tavik
