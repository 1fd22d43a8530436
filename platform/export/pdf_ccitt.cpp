// CCITT pages: Group 4 and one-dimensional Group 3 data go into the PDF as
// stored, one stream per strip-less page or per tile; what a PDF cannot take
// as stored (several strips, each coded afresh; two-dimensional Group 3; fill
// bits; uncompressed mode; word-aligned runs) is decoded and coded again as
// one Group 4 stream by libtiff's coder, losslessly.
#include <array>
#include <span>

#include "platform/export/g4_encoder.h"
#include "platform/export/pdf_plan.h"
#include "platform/tiff/data_loss.h"

namespace tavik {
namespace {

bool IsCcitt(std::uint16_t compression) {
  return compression == COMPRESSION_CCITTRLE || compression == COMPRESSION_CCITTRLEW ||
         compression == COMPRESSION_CCITTFAX3 || compression == COMPRESSION_CCITTFAX4;
}

// Whether a block's stored data is a stream a PDF's CCITTFaxDecode reads.
bool PassesAsStored(const StoredPage& stored) {
  // Strips each coded on their own cannot join into one CCITT stream, so a stripped page passes
  // only as a single strip, while each tile passes as its own image.
  if (!stored.tiled && stored.blocks != 1) return false;
  if (stored.compression == COMPRESSION_CCITTFAX4) return true;
  // Group 3 passes only with no options set: one-dimensional coding, no uncompressed mode and no
  // fill bits.
  return stored.compression == COMPRESSION_CCITTFAX3 && stored.group3Options == 0;
}

const std::array<std::uint8_t, 256>& BitReversed() {
  // Built once, on first use; entry i is i with its eight bits in reverse order, so 0x01 maps to
  // 0x80.
  static const std::array<std::uint8_t, 256> table = [] {
    std::array<std::uint8_t, 256> t{};
    for (int i = 0; i < 256; ++i) {
      int r = 0;
      for (int b = 0; b < 8; ++b) r |= ((i >> b) & 1) << (7 - b);
      t[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(r);
    }
    return t;
  }();
  return table;
}

// K -1 is pure Group 4 and 0 one-dimensional Group 3, as CCITTFaxDecode names them; BlackIs1 is
// written only when asked for.
std::string Parameters(int k, std::uint32_t columns, std::uint32_t rows, bool blackIs1) {
  return "<< /K " + std::to_string(k) + " /Columns " + std::to_string(columns) + " /Rows " +
         std::to_string(rows) + (blackIs1 ? " /BlackIs1 true" : "") + " >>";
}

// The page decoded to rows of bits (0 the coder's white) and coded as Group 4.
std::vector<std::uint8_t> Recoded(TiffSource& source, std::uint32_t page, const StoredPage& stored,
                                  bool* whole) {
  const std::uint32_t width = stored.layout.storedWidth;
  const std::uint32_t height = stored.layout.storedHeight;
  const std::size_t rowBytes = (std::size_t{width} + 7) / 8;
  // Zero-filled, so rows a failed read leaves untouched are coded as white.
  std::vector<std::uint8_t> rows(rowBytes * height, 0);
  *whole = source.GoToPage(page);
  if (*whole) {
    TIFF* tif = source.tif();
    LossWatch watch(tif);
    for (std::uint32_t strip = 0; strip < stored.blocks; ++strip) {
      const std::size_t top = std::size_t{strip} * stored.blockHeight;
      // The last strip may be shorter: a blockHeight of 64 and a height of 100 give strips of 64
      // and 36 rows.
      if (top >= height) break;
      const std::size_t bytes = std::min<std::size_t>(stored.blockHeight, height - top) * rowBytes;
      const tmsize_t got = TIFFReadEncodedStrip(tif, strip, rows.data() + top * rowBytes,
                                                static_cast<tmsize_t>(bytes));
      *whole &= got == static_cast<tmsize_t>(bytes);
    }
    *whole &= !watch.Lost();
  }
  return EncodeG4(rows, width, height);
}

}  // namespace

bool PlanCcitt(TiffSource& source, std::uint32_t page, const StoredPage& stored,
               ExportProblems& problems, PdfPagePlan* plan) {
  // Only one-bit, one-sample CCITT pages are handled here; false leaves the page to another path.
  if (!IsCcitt(stored.compression) || stored.bits != 1 || stored.samples != 1) return false;
  const bool blackIs1 = stored.photometric == PHOTOMETRIC_MINISBLACK;
  const std::string space = "/DeviceGray";
  const std::string entries = "/BitsPerComponent 1";
  const std::uint32_t width = stored.layout.storedWidth;
  const std::uint32_t height = stored.layout.storedHeight;
  if (!PassesAsStored(stored)) {
    // A tiled page that cannot pass as stored is left to another path, since only strips are
    // recoded here.
    if (stored.tiled) return false;
    PdfImage image{
        width,   height, space, entries, "/CCITTFaxDecode", Parameters(-1, width, height, blackIs1),
        nullptr, 0,      0,     0};
    // The data is made only when the stream is written; source and problems are captured by
    // reference and must outlive the plan.
    image.data = [&source, &problems, page, stored](PdfStreamBytes& out) {
      bool whole = false;
      out = Recoded(source, page, stored, &whole);
      // An empty result means the coder failed, which also counts as the page not read in full.
      if (!whole || out.empty()) problems.PageNotRead(page);
    };
    plan->images.push_back(std::move(image));
    return true;
  }
  // -1 for Group 4 and 0 for one-dimensional Group 3, the only codings that reach here.
  const int k = stored.compression == COMPRESSION_CCITTFAX4 ? -1 : 0;
  const bool reversed = stored.fillOrder == FILLORDER_LSB2MSB;
  for (std::uint32_t block = 0; block < stored.blocks; ++block) {
    PdfImage image = BlockImage(stored, block, space, entries, "/CCITTFaxDecode",
                                Parameters(k, stored.blockWidth, stored.blockHeight, blackIs1));
    image.data = [&source, &problems, page, place = stored.places[block],
                  reversed](PdfStreamBytes& out) {
      // out may already hold bytes, so only the part appended here is reversed.
      const std::size_t start = out.size();
      if (!source.AppendStored(place, &out)) problems.PageNotRead(page);
      // CCITTFaxDecode reads each byte from its high bit, so data stored low bit first is reversed
      // byte by byte.
      if (reversed) {
        for (std::uint8_t& byte : std::span(out).subspan(start)) byte = BitReversed()[byte];
      }
    };
    image.sizeHint = static_cast<std::size_t>(stored.places[block].size);
    // Reversed blocks must go through data, so only unreversed ones offer their bytes as stored.
    if (!reversed) image.stored = source.StoredBytes(stored.places[block]);
    plan->images.push_back(std::move(image));
  }
  return true;
}

}  // namespace tavik
