#include "platform/tiff/open_image_file.h"

#include "platform/image/codec_registry.h"
#include "platform/image/file_access.h"
#include "platform/image/problem_text.h"
#include "platform/tiff/tiff_codec.h"

namespace tavik {

namespace {

std::unique_ptr<ImageCodec> OpenWith(const std::string& path, Status* status, std::string* message,
                                     const TiffCodecOptions& options) {
  ReadableFile file;
  *status = OpenReadableFile(path, &file);
  if (*status != Status::Ok) {
    *message = FileProblemText(path, *status);
    return nullptr;
  }
  auto codec = OpenTiffCodec(std::move(file), status, message, options);
  if (!codec && *status == Status::UnknownFormat) {
    // Not a TIFF: the other registered codecs look at the content in turn, each
    // through a fresh checked descriptor (the TIFF codec kept the first).
    std::string otherMessage;
    codec = OpenRegisteredCodec(path, status, &otherMessage);
    if (*status != Status::UnknownFormat) *message = std::move(otherMessage);
  }
  return codec;
}

}  // namespace

std::unique_ptr<ImageCodec> OpenImageFile(const std::string& path, Status* status,
                                          std::string* message) {
  return OpenWith(path, status, message, {});
}

CodecOpener SmallViewOpener(std::uint32_t largestDraw) {
  TiffCodecOptions options;
  options.largestDraw = largestDraw;
  return [options](const std::string& path, Status* status, std::string* message) {
    return OpenWith(path, status, message, options);
  };
}

}  // namespace tavik
