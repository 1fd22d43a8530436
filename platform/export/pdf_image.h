// What goes on one PDF page: the page's geometry and its images, each with its
// dictionary, its filter and the function that makes its stream data when the
// document is written (so no page's data is held longer than its own writing).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/export/pdf_geometry.h"
#include "platform/image/file_access.h"

namespace tavik {

// The bytes of one stream, as they are made.
using PdfStreamBytes = std::vector<std::uint8_t>;

struct PdfImage {
  std::uint32_t width = 0;  // image pixels
  std::uint32_t height = 0;
  // The colour space as stored, in PDF syntax ("/DeviceGray", "[/Indexed ...]").
  std::string colourSpace;
  // The dictionary entries besides size, colour space and filter, in PDF
  // syntax ("/BitsPerComponent 1").
  std::string entries;
  std::string filter;      // "/CCITTFaxDecode", "/DCTDecode" or "/FlateDecode"
  std::string parameters;  // the filter's DecodeParms dictionary; empty for none
  // Makes the stream data, as the filter decodes it, into the bytes given
  // (empty when given).
  std::function<void(PdfStreamBytes&)> data;
  // About how many bytes `data` writes, when that is known ahead (0 when not).
  std::size_t sizeHint = 0;
  // Where the data is exactly what a file holds, all of it: those bytes, which
  // the document may copy from file to file as it is written instead of
  // having `data` make them in memory.
  FileBytes stored;
  // Its top-left corner in the page's stored pixels (x right, y down); an
  // image pixel is a stored pixel.
  std::uint32_t x = 0;
  std::uint32_t y = 0;
};

struct PdfPagePlan {
  PdfGeometry geometry;
  std::uint32_t width = 0;  // stored pixels the geometry maps: the page is clipped to them
  std::uint32_t height = 0;
  std::vector<PdfImage> images;
  // The page's embedded ICC profile, empty when none: the colour space of
  // those images whose device space it describes.
  std::vector<std::uint8_t> iccProfile;
};

}  // namespace tavik
