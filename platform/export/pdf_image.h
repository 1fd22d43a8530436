// What goes on one PDF page: the page's geometry and its images, each with its
// dictionary, its filter and the function that writes its stream data when the
// document is written (so no page's data is held longer than its own writing).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <qpdf/Pipeline.hh>
#include <string>
#include <vector>

#include "platform/export/pdf_geometry.h"

namespace tavik {

struct PdfImage {
  std::uint32_t width = 0;  // image pixels
  std::uint32_t height = 0;
  // The dictionary entries besides size and filter, in PDF syntax
  // ("/ColorSpace /DeviceGray /BitsPerComponent 1").
  std::string entries;
  std::string filter;      // "/CCITTFaxDecode", "/DCTDecode" or "/FlateDecode"
  std::string parameters;  // the filter's DecodeParms dictionary; empty for none
  // Writes the stream data, as the filter decodes it, and finishes the pipeline.
  std::function<void(Pipeline*)> data;
  // About how many bytes `data` writes, when that is known ahead (0 when not).
  std::size_t sizeHint = 0;
  // Its top-left corner in the page's stored pixels (x right, y down); an
  // image pixel is a stored pixel.
  std::uint32_t x = 0;
  std::uint32_t y = 0;
  // The ICC profile of the samples as stored, null when none: a device colour
  // space of the entries then becomes that profile's ICCBased space.
  std::shared_ptr<const std::vector<std::uint8_t>> iccProfile;
};

struct PdfPagePlan {
  PdfGeometry geometry;
  std::uint32_t width = 0;  // stored pixels the geometry maps: the page is clipped to them
  std::uint32_t height = 0;
  std::vector<PdfImage> images;
};

}  // namespace tavik
