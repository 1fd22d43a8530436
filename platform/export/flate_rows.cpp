#include "platform/export/flate_rows.h"

namespace tavik {
namespace {

bool Predicts(int bits) {
  return bits >= 8;
}

}  // namespace

std::string FlateParameters(std::uint32_t width, int colours, int bits) {
  if (!Predicts(bits)) return {};
  return "<< /Predictor 15 /Colors " + std::to_string(colours) + " /BitsPerComponent " +
         std::to_string(bits) + " /Columns " + std::to_string(width) + " >>";
}

FlateRows::FlateRows(Pipeline* out, std::uint32_t width, int colours, int bits)
    : flate_("export flate", out, Pl_Flate::a_deflate),
      rowBytes_((std::size_t{width} * static_cast<std::size_t>(colours * bits) + 7) / 8) {
  if (Predicts(bits)) {
    predictor_.emplace(rowBytes_, static_cast<std::size_t>(colours * bits / 8));
  }
}

void FlateRows::Row(const std::uint8_t* row) {
  if (predictor_) {
    const auto& filtered = predictor_->Filter(row);
    flate_.write(filtered.data(), filtered.size());
  } else {
    flate_.write(row, rowBytes_);
  }
}

void FlateRows::Finish() {
  flate_.finish();
}

}  // namespace tavik
