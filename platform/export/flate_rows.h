// Rows of an image compressed with Flate into a PDF stream, each row given
// its PNG predictor first when that helps (samples of 8 bits or more).
#pragma once

#include <zlib.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/export/pdf_image.h"
#include "platform/export/png_predictor.h"

namespace tavik {

// The DecodeParms of such a stream; empty when rows are not predicted.
std::string FlateParameters(std::uint32_t width, int colours, int bits);

class FlateRows {
 public:
  // Appends the compressed rows to `out`.
  FlateRows(PdfStreamBytes& out, std::uint32_t width, int colours, int bits);
  ~FlateRows();
  FlateRows(const FlateRows&) = delete;
  FlateRows& operator=(const FlateRows&) = delete;

  void Row(const std::uint8_t* row);
  // Ends the stream.
  void Finish();

 private:
  void Deflate(const std::uint8_t* bytes, std::size_t size, int flush);

  PdfStreamBytes& out_;
  z_stream zlib_{};
  bool open_ = false;
  std::size_t rowBytes_;
  std::optional<PngPredictor> predictor_;
  std::array<std::uint8_t, 64 * 1024> chunk_{};
};

}  // namespace tavik
