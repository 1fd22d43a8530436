// The marker segments of a JPEG stream before its coded data: what a PDF's
// DCTDecode stream is built from when a TIFF page's JPEG strips or tiles go
// into it as they are stored.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace tavik {

struct JpegSegment {
  std::size_t offset = 0;  // of its marker (0xFF), in the stream
  std::size_t size = 0;    // marker and contents
  std::uint8_t marker = 0;
};

struct JpegHeader {
  std::vector<JpegSegment> segments;  // after SOI, up to and without SOS
  std::size_t frame = 0;              // index of the frame header (SOFn) in segments
  std::uint8_t frameMarker = 0;       // 0xC0 baseline, 0xC1 extended, 0xC2 progressive...
  std::uint16_t width = 0;
  std::uint16_t height = 0;
  std::uint8_t components = 0;
  std::uint8_t maxH = 1;  // largest sampling factors of the components
  std::uint8_t maxV = 1;
  bool restarts = false;  // a restart interval is set (DRI with a count)
  bool adobe = false;     // an Adobe APP14 segment says how colours are transformed
  JpegSegment scan;       // the scan header (SOS)
  std::size_t data = 0;   // where the coded data starts
};

// The header of the stream `bytes` (from its SOI up to its first scan);
// nullopt when it is not one, or is cut before the scan starts.
std::optional<JpegHeader> ReadJpegHeader(std::span<const std::uint8_t> bytes);

// The segments between SOI and EOI of a TIFF's JPEGTables; nullopt when it
// is not such a stream.
std::optional<std::span<const std::uint8_t>> JpegTablesBody(std::span<const std::uint8_t> tables);

// The coded data of `bytes` from `header.data`, without the EOI at its end.
std::span<const std::uint8_t> JpegCodedData(std::span<const std::uint8_t> bytes,
                                            const JpegHeader& header);

}  // namespace tavik
