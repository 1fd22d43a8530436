// TIFF pages whose strips or tiles are JPEG streams libjpeg can decode itself,
// and such a page of strips decoded reduced by 2, 4 or 8 in libjpeg's inverse
// transform: a small view of a large photo for a fraction of a full decode.
#pragma once

#include <tiffio.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/tiff/jpeg_tile_decoder.h"
#include "platform/tiff/tiff_decode.h"
#include "platform/tiff/tiff_samples.h"

namespace tavik {

// How libjpeg gives a page's strips or tiles the colours libtiff gives them:
// 8-bit YCbCr, RGB or grey, contiguous, no extra samples; nullopt otherwise.
std::optional<JpegTileColour> JpegColourOf(const SampleLayout& s);

// The page's JPEGTables stream (empty when it has none).
std::vector<std::uint8_t> JpegTablesOf(TIFF* tif);

// The largest reduction (1, 2, 4 or 8) that keeps the page at least `side`
// pixels on each axis, among those that divide its rows per strip.
unsigned JpegReductionFor(const SampleLayout& s, std::uint32_t side);

// Libtiff's current directory, a page of JPEG strips (JpegColourOf set),
// decoded reduced by `reduction` (2, 4 or 8, dividing the rows per strip),
// stored row order, not yet turned upright. Strips libjpeg cannot decode are
// white and make the result Damaged, as do strips it decoded while saying data
// was lost (kept as decoded). nullopt when the page is not such a page.
std::optional<PageDecodeResult> DecodeReducedJpegStrips(TIFF* tif, const SampleLayout& s,
                                                        unsigned reduction,
                                                        std::uint64_t budgetBytes);

}  // namespace tavik
