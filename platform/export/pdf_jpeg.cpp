// JPEG pages: the stored JPEG data goes into the PDF as a DCTDecode stream,
// the page's JPEGTables put in front. A page of one strip is one stream; the
// strips of a page of several are joined into one stream where that is sound
// (every strip the same frame but for its height, a whole number of MCU rows
// high, no restart interval of its own): the strips' coded data one after the
// other, each after a restart marker, with a restart interval of one strip. A
// tiled page is one stream per tile. Colour transforms follow the page's
// photometric: RGB data is marked as not transformed.
#include <algorithm>
#include <cstring>
#include <memory>

#include "platform/export/jpeg_header.h"
#include "platform/export/pdf_plan.h"

namespace tavik {
namespace {

// Bytes read of a block to find its header: TIFF's JPEG blocks carry a few
// dozen bytes of header (the tables are the page's), rarely more; a header
// longer than the most (a large embedded profile) sends the page to the
// other paths.
constexpr std::size_t kHeaderBytes = 1024;
constexpr std::size_t kMostHeaderBytes = 64 * 1024;

struct JpegLayout {
  std::vector<std::uint8_t> tables;  // the JPEGTables' segments
  std::vector<std::uint8_t> prefix;  // a block's header up to its scan
  JpegHeader first;                  // block 0's header
};

bool ColoursPass(const StoredPage& stored) {
  if (stored.bits != 8 || stored.extraSamples != 0 || stored.planar != PLANARCONFIG_CONTIG) {
    return false;
  }
  switch (stored.photometric) {
    case PHOTOMETRIC_MINISBLACK:
    case PHOTOMETRIC_MINISWHITE:
      return stored.samples == 1;
    case PHOTOMETRIC_YCBCR:
    case PHOTOMETRIC_RGB:
      return stored.samples == 3;
    default:
      return false;
  }
}

// The start of block `block`, as far as its scan header.
std::vector<std::uint8_t> Prefix(const TiffSource& source, const StoredBlock& block) {
  std::vector<std::uint8_t> bytes;
  for (const std::size_t wanted : {kHeaderBytes, kMostHeaderBytes}) {
    bytes.resize(static_cast<std::size_t>(std::min<std::uint64_t>(block.size, wanted)));
    const std::int64_t got = source.ReadStoredPart(block, 0, bytes.data(), bytes.size());
    bytes.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    if (ReadJpegHeader(bytes)) break;
  }
  return bytes;
}

// The header segments of `bytes`, the frame's height set to `height`.
std::vector<std::uint8_t> HeaderWithHeight(std::span<const std::uint8_t> bytes,
                                           const JpegHeader& header, std::uint16_t height) {
  std::vector<std::uint8_t> out;
  for (std::size_t i = 0; i < header.segments.size(); ++i) {
    const JpegSegment& s = header.segments[i];
    const std::size_t at = out.size();
    out.insert(out.end(), bytes.begin() + static_cast<std::ptrdiff_t>(s.offset),
               bytes.begin() + static_cast<std::ptrdiff_t>(s.offset + s.size));
    if (i == header.frame) {
      out[at + 5] = static_cast<std::uint8_t>(height >> 8);
      out[at + 6] = static_cast<std::uint8_t>(height);
    }
  }
  return out;
}

// Whether every strip of the page joins block 0's: the same header but the
// frame's height, which is the strip's rows.
bool StripsJoin(const TiffSource& source, const StoredPage& stored, const JpegLayout& layout) {
  const JpegHeader& first = layout.first;
  const bool interleaved = first.components > 1;
  const std::uint32_t mcuHeight = interleaved ? 8u * first.maxV : 8u;
  if (first.frameMarker == 0xC2 || first.restarts || stored.blockHeight % mcuHeight != 0) {
    return false;
  }
  const auto reference = HeaderWithHeight(layout.prefix, first, 0);
  const std::uint32_t height = stored.layout.storedHeight;
  for (std::uint32_t strip = 0; strip < stored.blocks; ++strip) {
    const std::vector<std::uint8_t> bytes =
        strip == 0 ? layout.prefix : Prefix(source, stored.places[strip]);
    const auto header = ReadJpegHeader(bytes);
    const std::uint32_t rows = std::min(stored.blockHeight, height - strip * stored.blockHeight);
    if (!header || header->height != rows || HeaderWithHeight(bytes, *header, 0) != reference ||
        bytes.size() < header->scan.offset + header->scan.size ||
        !std::equal(bytes.begin() + static_cast<std::ptrdiff_t>(header->scan.offset),
                    bytes.begin() + static_cast<std::ptrdiff_t>(header->data),
                    layout.prefix.begin() + static_cast<std::ptrdiff_t>(first.scan.offset))) {
      return false;
    }
  }
  return true;
}

// MCUs in one strip: the restart interval of the joined stream.
std::uint32_t McusPerStrip(const StoredPage& stored, const JpegHeader& first) {
  const bool interleaved = first.components > 1;
  const std::uint32_t mcuWidth = interleaved ? 8u * first.maxH : 8u;
  const std::uint32_t mcuHeight = interleaved ? 8u * first.maxV : 8u;
  return (stored.layout.storedWidth + mcuWidth - 1) / mcuWidth * (stored.blockHeight / mcuHeight);
}

std::string ColourSpace(const StoredPage& stored) {
  return stored.samples == 1 ? "/DeviceGray" : "/DeviceRGB";
}

std::string Entries(const StoredPage& stored) {
  std::string entries = "/BitsPerComponent 8";
  if (stored.photometric == PHOTOMETRIC_MINISWHITE) entries += " /Decode [1 0]";
  return entries;
}

std::string Parameters(const StoredPage& stored, const JpegHeader& first) {
  // Without an Adobe segment a three-component stream is taken as YCbCr.
  if (stored.photometric == PHOTOMETRIC_RGB && !first.adobe) return "<< /ColorTransform 0 >>";
  return {};
}

void Write(PdfStreamBytes& out, std::span<const std::uint8_t> bytes) {
  out.insert(out.end(), bytes.begin(), bytes.end());
}

// One block as a complete stream: SOI, the tables, the block's header with
// the frame's height set, its scan.
void WriteBlock(PdfStreamBytes& out, const JpegLayout& layout, std::span<const std::uint8_t> bytes,
                std::uint16_t height) {
  static constexpr std::uint8_t kSoi[] = {0xFF, 0xD8};
  Write(out, kSoi);
  Write(out, layout.tables);
  const auto header = ReadJpegHeader(bytes);
  if (!header) return;
  Write(out, HeaderWithHeight(bytes, *header, height));
  Write(out, bytes.subspan(header->scan.offset));
}

// The page of strips as one stream: its one strip, or its strips joined;
// false when a strip could not be read whole.
bool WriteStrips(TiffSource& source, const StoredPage& stored, const JpegLayout& layout, bool join,
                 PdfStreamBytes& out) {
  std::span<std::uint8_t> bytes;
  bool whole = source.ReadStored(stored.places[0], &bytes);
  const auto rows = static_cast<std::uint16_t>(stored.layout.storedHeight);
  if (!join) {
    WriteBlock(out, layout, bytes, rows);
    return whole;
  }
  static constexpr std::uint8_t kSoi[] = {0xFF, 0xD8};
  static constexpr std::uint8_t kEoi[] = {0xFF, 0xD9};
  const std::uint32_t interval = McusPerStrip(stored, layout.first);
  const std::uint8_t restart[] = {0xFF,
                                  0xDD,
                                  0x00,
                                  0x04,
                                  static_cast<std::uint8_t>(interval >> 8),
                                  static_cast<std::uint8_t>(interval)};
  Write(out, kSoi);
  Write(out, layout.tables);
  Write(out, restart);
  Write(out, HeaderWithHeight(layout.prefix, layout.first, rows));
  Write(out, std::span(layout.prefix).subspan(layout.first.scan.offset, layout.first.scan.size));
  for (std::uint32_t strip = 0; strip < stored.blocks; ++strip) {
    if (strip > 0) {
      whole &= source.ReadStored(stored.places[strip], &bytes);
      const std::uint8_t marker[] = {0xFF, static_cast<std::uint8_t>(0xD0 + (strip - 1) % 8)};
      Write(out, marker);
    }
    const auto header = ReadJpegHeader(bytes);
    if (header) Write(out, JpegCodedData(bytes, *header));
  }
  Write(out, kEoi);
  return whole;
}

}  // namespace

bool PlanJpeg(TiffSource& source, std::uint32_t page, const StoredPage& stored,
              ExportProblems& problems, PdfPagePlan* plan) {
  if (stored.compression != COMPRESSION_JPEG || !ColoursPass(stored) || stored.blocks == 0) {
    return false;
  }
  // Shared by the data functions of every block of the page.
  auto shared = std::make_shared<JpegLayout>();
  JpegLayout& layout = *shared;
  if (!stored.jpegTables.empty()) {
    const auto body = JpegTablesBody(stored.jpegTables);
    if (!body) return false;
    layout.tables.assign(body->begin(), body->end());
  }
  layout.prefix = Prefix(source, stored.places[0]);
  const auto first = ReadJpegHeader(layout.prefix);
  if (!first || first->components != stored.samples) return false;
  layout.first = *first;
  const std::uint32_t width = stored.layout.storedWidth;
  const std::uint32_t height = stored.layout.storedHeight;
  const bool join = !stored.tiled && stored.blocks > 1;
  if (join && (first->width != width || !StripsJoin(source, stored, layout) ||
               McusPerStrip(stored, *first) > 0xFFFF)) {
    return false;
  }
  const std::string space = ColourSpace(stored);
  const std::string entries = Entries(stored);
  const std::string parameters = Parameters(stored, *first);
  if (!stored.tiled) {
    PdfImage image{width, height, space, entries, "/DCTDecode", parameters, nullptr, 0, 0, 0};
    image.data = [&source, &problems, page, stored, shared, join](PdfStreamBytes& out) {
      if (!WriteStrips(source, stored, *shared, join, out)) problems.PageNotRead(page);
    };
    for (const StoredBlock& place : stored.places) image.sizeHint += place.size;
    image.sizeHint += layout.tables.size() + layout.prefix.size() + 8 * stored.blocks;
    plan->images.push_back(std::move(image));
    return true;
  }
  for (std::uint32_t block = 0; block < stored.blocks; ++block) {
    PdfImage image = BlockImage(stored, block, space, entries, "/DCTDecode", parameters);
    const auto rows = static_cast<std::uint16_t>(stored.blockHeight);
    image.data = [&source, &problems, page, place = stored.places[block], rows,
                  shared](PdfStreamBytes& out) {
      std::span<std::uint8_t> bytes;
      if (!source.ReadStored(place, &bytes)) problems.PageNotRead(page);
      WriteBlock(out, *shared, bytes, rows);
    };
    plan->images.push_back(std::move(image));
  }
  return true;
}

}  // namespace tavik
