#include "platform/tiff/data_loss.h"

#include <array>

namespace tavik {
namespace {

// The name the count is kept under in libtiff's per-handle client data.
constexpr char kClientInfoName[] = "tavik.dataloss";

bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

bool Contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

}  // namespace

bool JpegWarningLosesData(std::string_view message) {
  // libjpeg's warnings about the entropy-coded data: each means pixels past
  // that point were guessed (a bad code, a stream cut short or out of step).
  // Its other warnings (an unknown JFIF revision or Adobe transform, a bad ICC
  // marker) leave the pixels whole.
  constexpr std::array kLost = {
      std::string_view("Corrupt JPEG data: bad Huffman code"),
      std::string_view("Corrupt JPEG data: bad arithmetic code"),
      std::string_view("Corrupt JPEG data: premature end of data segment"),
      std::string_view("Corrupt JPEG data: found marker"),
      std::string_view("Premature end of JPEG file"),
      std::string_view("Invalid SOS parameters for sequential JPEG"),
  };
  for (const std::string_view lost : kLost) {
    if (StartsWith(message, lost)) return true;
  }
  // "Corrupt JPEG data: N extraneous bytes before marker 0xXX": the scan took
  // fewer bytes than it holds, so its decoding lost step somewhere.
  return StartsWith(message, "Corrupt JPEG data: ") && Contains(message, "extraneous bytes");
}

bool LibtiffWarningLosesData(std::string_view module, std::string_view message) {
  if (module == "JPEGLib") return JpegWarningLosesData(message);
  // PackBits: "Discarding N bytes to avoid buffer overrun", "Terminating
  // PackBitsDecode due to lack of data."
  if (module == "PackBitsDecode") return true;
  // CCITT fax: "Premature EOL at line ...", "Line length mismatch at line
  // ...", "Premature EOF at line ...".
  if (StartsWith(message, "Premature EOL at line ") ||
      StartsWith(message, "Line length mismatch at line ") ||
      StartsWith(message, "Premature EOF at line ")) {
    return true;
  }
  // JPEG strips or tiles whose stream is smaller than the block: the rest is
  // missing.
  return StartsWith(message, "Improper JPEG strip/tile size");
}

void DataLossCount::Attach(TIFF* tif) {
  TIFFSetClientInfo(tif, this, kClientInfoName);
}

LossWatch::LossWatch(TIFF* tif)
    : count_(static_cast<const DataLossCount*>(TIFFGetClientInfo(tif, kClientInfoName))),
      seen_(count_ != nullptr ? count_->messages() : 0) {}

bool LossWatch::Lost() {
  if (count_ == nullptr || count_->messages() == seen_) return false;
  seen_ = count_->messages();
  return true;
}

}  // namespace tavik
