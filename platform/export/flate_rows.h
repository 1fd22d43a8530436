// Rows of an image compressed with Flate into a PDF stream, each row given
// its PNG predictor first when that helps (samples of 8 bits or more).
#pragma once

#include <cstdint>
#include <optional>
#include <qpdf/Pipeline.hh>
#include <qpdf/Pl_Flate.hh>
#include <string>

#include "platform/export/png_predictor.h"

namespace tavik {

// The DecodeParms of such a stream; empty when rows are not predicted.
std::string FlateParameters(std::uint32_t width, int colours, int bits);

class FlateRows {
 public:
  FlateRows(Pipeline* out, std::uint32_t width, int colours, int bits);
  void Row(const std::uint8_t* row);
  // Ends the stream (and the pipeline after it).
  void Finish();

 private:
  Pl_Flate flate_;
  std::size_t rowBytes_;
  std::optional<PngPredictor> predictor_;
};

}  // namespace tavik
