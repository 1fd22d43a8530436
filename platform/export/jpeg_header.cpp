/*
 * Walks the marker segments of a JPEG stream from SOI to its first SOS, noting where each lies and
 * taking the frame's size, component count, largest sampling factors, restart interval and any
 * Adobe APP14 segment into a JpegHeader. The other two functions strip a TIFF JPEGTables stream
 * down to its inner segments and cut the coded data after SOS free of its closing EOI, so the
 * parts can be joined into one stream.
 */
#include "platform/export/jpeg_header.h"

#include <algorithm>

namespace tavik {
namespace {

constexpr std::uint8_t kSoi = 0xD8;
constexpr std::uint8_t kEoi = 0xD9;
constexpr std::uint8_t kSos = 0xDA;
constexpr std::uint8_t kDri = 0xDD;
constexpr std::uint8_t kApp14 = 0xEE;

// Big-endian, as JPEG stores its lengths and sizes; the caller must know that at + 1 is in range.
std::uint16_t Read16(std::span<const std::uint8_t> bytes, std::size_t at) {
  return static_cast<std::uint16_t>(bytes[at] << 8 | bytes[at + 1]);
}

bool IsFrame(std::uint8_t marker) {
  // SOF0 to SOF15 but DHT (C4), JPG (C8) and DAC (CC).
  return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

bool ReadFrame(std::span<const std::uint8_t> bytes, const JpegSegment& segment, JpegHeader& out) {
  // Marker, length and the fields up to the component count fill 10 bytes; each component then
  // adds 3, so 3 components need 19.
  if (segment.size < 10) return false;
  const std::size_t at = segment.offset + 4;
  out.height = Read16(bytes, at + 1);
  out.width = Read16(bytes, at + 3);
  out.components = bytes[at + 5];
  if (segment.size < 10 + std::size_t{3} * out.components) return false;
  for (std::size_t c = 0; c < out.components; ++c) {
    const std::uint8_t sampling = bytes[at + 6 + 3 * c + 1];
    // The high nibble is the horizontal factor and the low one the vertical: 0x21 gives 2 and 1.
    out.maxH = std::max<std::uint8_t>(out.maxH, sampling >> 4);
    out.maxV = std::max<std::uint8_t>(out.maxV, sampling & 15);
  }
  return true;
}

}  // namespace

std::optional<JpegHeader> ReadJpegHeader(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < 4 || bytes[0] != 0xFF || bytes[1] != kSoi) return std::nullopt;
  JpegHeader header;
  bool haveFrame = false;
  std::size_t at = 2;
  while (at + 4 <= bytes.size()) {
    if (bytes[at] != 0xFF) return std::nullopt;
    const std::uint8_t marker = bytes[at + 1];
    // Extra 0xFF bytes before a marker are padding; stepping over them one at a time reaches the
    // marker.
    if (marker == 0xFF) {  // fill byte
      ++at;
      continue;
    }
    // The stored length counts itself but not the marker, hence 2 more; a length below 2, or one
    // running past the end, means the stream is not well formed.
    const std::size_t size = 2 + std::size_t{Read16(bytes, at + 2)};
    if (size < 4 || at + size > bytes.size()) return std::nullopt;
    const JpegSegment segment{at, size, marker};
    if (marker == kSos) {
      // A scan before any frame header cannot be decoded, so the stream is refused.
      if (!haveFrame) return std::nullopt;
      header.scan = segment;
      header.data = at + size;
      return header;
    }
    if (IsFrame(marker)) {
      // A second frame header is refused, so the size reported is the only one.
      if (haveFrame || !ReadFrame(bytes, segment, header)) return std::nullopt;
      haveFrame = true;
      header.frame = header.segments.size();
      header.frameMarker = marker;
    } else if (marker == kDri) {
      // A DRI with an interval of 0 turns restarts off, so only a non-zero count sets the flag.
      header.restarts |= size >= 6 && Read16(bytes, at + 4) != 0;
    } else if (marker == kApp14 && size >= 9 && bytes[at + 4] == 'A' && bytes[at + 5] == 'd' &&
               bytes[at + 6] == 'o' && bytes[at + 7] == 'b' && bytes[at + 8] == 'e') {
      header.adobe = true;
    }
    header.segments.push_back(segment);
    at += size;
  }
  // Running out of bytes before an SOS means the stream is cut before its scan.
  return std::nullopt;
}

std::optional<std::span<const std::uint8_t>> JpegTablesBody(std::span<const std::uint8_t> tables) {
  if (tables.size() < 4 || tables[0] != 0xFF || tables[1] != kSoi) return std::nullopt;
  std::size_t end = tables.size();
  // A closing EOI is dropped when present; without one the body runs to the end. Example: 100
  // bytes ending in FF D9 give bytes 2 to 97.
  if (tables[end - 2] == 0xFF && tables[end - 1] == kEoi) end -= 2;
  return tables.subspan(2, end - 2);
}

std::span<const std::uint8_t> JpegCodedData(std::span<const std::uint8_t> bytes,
                                            const JpegHeader& header) {
  if (header.data >= bytes.size()) return {};
  std::size_t end = bytes.size();
  // The EOI, perhaps followed by a few bytes of padding.
  for (std::size_t back = 0; back < 16 && end - back >= header.data + 2; ++back) {
    if (bytes[end - back - 2] == 0xFF && bytes[end - back - 1] == kEoi) {
      end -= back + 2;
      break;
    }
  }
  return bytes.subspan(header.data, end - header.data);
}

}  // namespace tavik
