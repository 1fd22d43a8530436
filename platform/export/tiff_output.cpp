/*
 * Opens a libtiff output file with its error and warning handlers routed to this object through
 * open options, so libtiff's messages are kept here instead of printed. Writes happen through
 * get(); Close then flushes and reports failure when the flush failed or any error was recorded
 * while writing.
 */
#include "platform/export/tiff_output.h"

#include <cstdarg>
#include <cstdio>
#include <memory>

namespace tavik {
namespace {

struct OptionsDeleter {
  void operator()(TIFFOpenOptions* options) const { TIFFOpenOptionsFree(options); }
};

}  // namespace

TiffOutput::TiffOutput(const std::string& path, bool big) {
  std::unique_ptr<TIFFOpenOptions, OptionsDeleter> options(TIFFOpenOptionsAlloc());
  if (!options) return;
  // `this` is the handlers' user data, and since the class can be neither copied nor moved, it
  // stays the object libtiff was given.
  TIFFOpenOptionsSetErrorHandlerExtR(options.get(), &TiffOutput::OnError, this);
  TIFFOpenOptionsSetWarningHandlerExtR(options.get(), &TiffOutput::OnWarning, this);
  tif_ = TIFFOpenExt(path.c_str(), big ? "w8" : "w", options.get());
}

TiffOutput::~TiffOutput() {
  if (tif_ != nullptr) TIFFClose(tif_);
}

int TiffOutput::OnError(TIFF*, void* self, const char*, const char* format, va_list args) {
  auto* output = static_cast<TiffOutput*>(self);
  if (output->firstError_.empty()) {
    char text[512];
    // Later errors are dropped, and the first is cut to 511 characters plus its terminator.
    std::vsnprintf(text, sizeof text, format, args);
    output->firstError_ = text;
  }
  return 1;
}

std::string TiffOutput::Error() const {
  return firstError_.empty() ? "write error" : firstError_;
}

bool TiffOutput::Close() {
  if (tif_ == nullptr) return false;
  const bool flushed = TIFFFlush(tif_) == 1;
  TIFFClose(tif_);
  tif_ = nullptr;
  return flushed && firstError_.empty();
}

}  // namespace tavik
