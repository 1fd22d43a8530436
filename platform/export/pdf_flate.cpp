// Pages whose samples a PDF image can hold as they are (1 to 16 bits of
// grey, RGB, CMYK or palette indices, one plane): decoded by libtiff a strip
// or a row of tiles at a time and compressed with Flate. Anything else is
// drawn through the codec, upright, as 8-bit RGB.
#include <algorithm>
#include <bit>

#include "platform/export/flate_rows.h"
#include "platform/export/page_picture.h"
#include "platform/export/pdf_plan.h"
#include "platform/tiff/data_loss.h"

namespace tavik {
namespace {

// The memory a band of drawn rows may take, handed to RowsPerBand to choose how many rows each
// band holds.
constexpr std::size_t kBandBytes = std::size_t{8} << 20;

// A PDF hex string of `bytes`, two uppercase digits a byte: {0x0A, 0xFF} gives "<0AFF>".
std::string Hex(const std::vector<std::uint8_t>& bytes) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out = "<";
  for (const std::uint8_t b : bytes) {
    out += kDigits[b >> 4];
    out += kDigits[b & 15];
  }
  return out + ">";
}

// The colour space of the samples as stored; empty when a PDF cannot hold them.
std::string ColourSpace(const StoredPage& stored) {
  switch (stored.photometric) {
    case PHOTOMETRIC_MINISWHITE:
    case PHOTOMETRIC_MINISBLACK:
      // Min-is-white grey is still /DeviceGray; PlanFlate inverts it with /Decode [1 0].
      return stored.samples == 1 ? "/DeviceGray" : "";
    case PHOTOMETRIC_RGB:
      return stored.samples == 3 ? "/DeviceRGB" : "";
    case PHOTOMETRIC_SEPARATED:
      return stored.samples == 4 && stored.inkSet == INKSET_CMYK ? "/DeviceCMYK" : "";
    case PHOTOMETRIC_PALETTE:
      // An Indexed space's highest index is (1 << bits) - 1, so 4-bit indices give 15. Over 8 bits
      // is refused, as an Indexed space holds at most 256 colours.
      if (stored.samples != 1 || stored.bits > 8 || stored.colourMap.empty()) return {};
      return "[/Indexed /DeviceRGB " + std::to_string((1 << stored.bits) - 1) + " " +
             Hex(stored.colourMap) + "]";
    default:
      return {};
  }
}

// True only for bit depths a PDF image allows, unsigned samples, no extra samples, one plane (or a
// single sample), a codec libtiff has built in, and no JPEG compression.
bool SamplesFit(const StoredPage& stored) {
  const bool bitsFit = stored.bits == 1 || stored.bits == 2 || stored.bits == 4 ||
                       stored.bits == 8 || stored.bits == 16;
  const bool unsignedInts =
      stored.sampleFormat == SAMPLEFORMAT_UINT || stored.sampleFormat == SAMPLEFORMAT_VOID;
  return bitsFit && unsignedInts && stored.extraSamples == 0 &&
         (stored.planar == PLANARCONFIG_CONTIG || stored.samples == 1) &&
         stored.compression != COMPRESSION_JPEG && stored.compression != COMPRESSION_OJPEG &&
         TIFFIsCODECConfigured(stored.compression) == 1;
}

// 16-bit samples come from libtiff in the machine's order; a PDF's are big-endian.
void ToBigEndian(std::uint8_t* bytes, std::size_t size, int bits) {
  if (bits != 16 || std::endian::native == std::endian::big) return;
  // Swaps each pair of bytes; an odd last byte is left as it is.
  for (std::size_t i = 0; i + 1 < size; i += 2) std::swap(bytes[i], bytes[i + 1]);
}

// Decodes the page's strips or rows of tiles into `rows` full rows at a time
// and hands each row on; false when a block was not read whole.
bool DecodeRows(TIFF* tif, const StoredPage& stored, std::size_t rowBytes, FlateRows& out) {
  const std::uint32_t height = stored.layout.storedHeight;
  // The band holds one strip, or one row of tiles, at the page's full width.
  const std::size_t bandBytes = rowBytes * stored.blockHeight;
  std::vector<std::uint8_t> band(bandBytes);
  std::vector<std::uint8_t> tile(stored.tiled ? static_cast<std::size_t>(TIFFTileSize(tif)) : 0);
  // The bytes of one row of a tile: 256 pixels of 8-bit RGB give 768.
  const std::size_t tileRowBytes =
      (std::size_t{stored.blockWidth} * stored.samples * stored.bits + 7) / 8;
  LossWatch watch(tif);
  bool whole = true;
  std::uint32_t block = 0;
  for (std::uint32_t top = 0; top < height; top += stored.blockHeight) {
    const std::uint32_t rows = std::min(stored.blockHeight, height - top);
    // Cleared, so a block that fails or reads short leaves zeros rather than the last band's
    // bytes.
    std::fill(band.begin(), band.end(), 0);
    if (!stored.tiled) {
      const auto want = static_cast<tmsize_t>(rowBytes * rows);
      // Strips are numbered down the page, one a band; the last may hold fewer rows, so fewer
      // bytes are asked for.
      whole &= TIFFReadEncodedStrip(tif, block++, band.data(), want) == want;
    } else {
      for (std::uint32_t across = 0; across < stored.blocksAcross(); ++across) {
        std::fill(tile.begin(), tile.end(), 0);
        const auto want = static_cast<tmsize_t>(tile.size());
        // Tiles are numbered across and then down, so `block` runs on from band to band.
        whole &= TIFFReadEncodedTile(tif, block++, tile.data(), want) == want;
        const std::size_t left = across * tileRowBytes;
        // An edge tile reaches past the page, and only its part inside the row is copied. For
        // 8-bit grey 1000 pixels wide in 256-pixel tiles, the last tile starts at 768 and gives
        // 232 bytes.
        const std::size_t bytes = std::min(tileRowBytes, rowBytes - left);
        for (std::uint32_t y = 0; y < rows; ++y) {
          std::copy_n(tile.data() + y * tileRowBytes, bytes, band.data() + y * rowBytes + left);
        }
      }
    }
    // Swapped only once every block of the band is in place.
    ToBigEndian(band.data(), rowBytes * rows, stored.bits);
    for (std::uint32_t y = 0; y < rows; ++y) out.Row(band.data() + y * rowBytes);
  }
  return whole && !watch.Lost();
}

// Page `page` drawn through the codec as Flate-compressed RGB rows; false when
// it was not drawn whole.
bool WriteDrawn(CodecPages& pages, std::uint32_t page, PdfStreamBytes& out) {
  FrameInfo info;
  Image* image = pages.Page(page, &info);
  if (image == nullptr) return false;
  PagePicture picture(*image, info, {});
  const auto width = static_cast<std::uint32_t>(picture.width());
  FlateRows rows(out, width, 3, 8);
  std::vector<std::uint8_t> line(std::size_t{width} * 3);
  Framebuffer band;
  bool whole = true;
  // Each band is drawn whole, converted row by row to RGB and compressed, and the last band may be
  // shorter.
  const std::int32_t bandRows = picture.RowsPerBand(kBandBytes);
  for (std::int32_t top = 0; top < picture.height(); top += bandRows) {
    band.Resize(picture.width(), std::min(bandRows, picture.height() - top));
    whole &= picture.DrawRows(top, band) == Status::Ok;
    for (std::int32_t y = 0; y < band.height(); ++y) {
      RowToRgb(band.row(y), band.width(), line.data());
      rows.Row(line.data());
    }
  }
  rows.Finish();
  // TakeProblems is called before `whole` is tested, so it runs even when a band failed.
  return !pages.TakeProblems() && whole;
}

}  // namespace

// Leaves `plan` as it was and returns false when the samples cannot be stored as they are. The
// data function keeps `source` and `problems` by reference and a copy of `stored`, so both must
// live until the document is written.
bool PlanFlate(TiffSource& source, std::uint32_t page, const StoredPage& stored,
               ExportProblems& problems, PdfPagePlan* plan) {
  const std::string space = ColourSpace(stored);
  if (space.empty() || !SamplesFit(stored)) return false;
  const std::uint32_t width = stored.layout.storedWidth;
  const std::uint32_t height = stored.layout.storedHeight;
  std::string entries = "/BitsPerComponent " + std::to_string(stored.bits);
  // Maps a stored 0 to white.
  if (stored.photometric == PHOTOMETRIC_MINISWHITE) entries += " /Decode [1 0]";
  const int colours = stored.samples;
  PdfImage image{
      width,   height, space, entries, "/FlateDecode", FlateParameters(width, colours, stored.bits),
      nullptr, 0,      0,     0};
  // Runs only while the document is written, so it moves the source back to this page first. On a
  // failure it records the page as not read but still finishes the rows, so the stream ends
  // complete.
  image.data = [&source, &problems, page, stored, colours](PdfStreamBytes& out) {
    const std::uint32_t columns = stored.layout.storedWidth;
    // Rounded up to whole bytes: 1001 pixels of 1-bit grey take 126 bytes a row.
    const std::size_t rowBytes = (std::size_t{columns} * stored.samples * stored.bits + 7) / 8;
    FlateRows rows(out, columns, colours, stored.bits);
    if (!source.GoToPage(page) || !DecodeRows(source.tif(), stored, rowBytes, rows)) {
      problems.PageNotRead(page);
    }
    rows.Finish();
  };
  plan->images.push_back(std::move(image));
  return true;
}

// The page is measured here, upright and at its resolutions; its data function fetches and draws
// it again as the stream is written.
bool PlanDrawn(CodecPages& pages, std::uint32_t page, ExportProblems& problems, PdfPagePlan* plan) {
  FrameInfo info;
  Image* image = pages.Page(page, &info);
  if (image == nullptr) return false;
  const PagePicture picture(*image, info, {});
  const auto width = static_cast<std::uint32_t>(picture.width());
  const auto height = static_cast<std::uint32_t>(picture.height());
  plan->width = width;
  plan->height = height;
  plan->geometry = GeometryOf(width, height, picture.xDpi(), picture.yDpi(), ORIENTATION_TOPLEFT);
  PdfImage drawn{width,
                 height,
                 "/DeviceRGB",
                 "/BitsPerComponent 8",
                 "/FlateDecode",
                 FlateParameters(width, 3, 8),
                 nullptr,
                 0,
                 0,
                 0};
  drawn.data = [&pages, &problems, page](PdfStreamBytes& out) {
    if (!WriteDrawn(pages, page, out)) problems.PageNotRead(page);
  };
  plan->images.push_back(std::move(drawn));
  return true;
}

}  // namespace tavik
