/*
 * One global pointer tracks the live FileOpenedAhead so the opener lambda can find it. Where
 * prefetching is worthwhile, the constructor opens the file and a TIFF codec that decodes page 1
 * at once. The opener hands these over once, for a matching path.
 */
#include "platform/codecs/file_opened_ahead.h"

#include <utility>

#include "platform/tiff/image_library.h"
#include "platform/tiff/page_prefetcher.h"
#include "platform/tiff/tiff_codec.h"

namespace tavik {
namespace {

FileOpenedAhead* current = nullptr;  // the one that exists, if any

}  // namespace

FileOpenedAhead::FileOpenedAhead(const std::string& path) : path_(path) {
  ImageLibraryStartup();
  // current is set even when nothing is opened ahead, so the opener must also check file_ before
  // using it.
  current = this;
  // With one core the decode would only slow down what it is meant to overlap.
  if (!PagePrefetcher::Worthwhile()) return;
  auto file = std::make_shared<ReadableFile>();
  if (OpenReadableFile(path, file.get()) != Status::Ok) return;
  file_ = std::move(file);
  TiffCodecOptions options;
  options.decodeFirstPageAtOnce = true;
  Status status = Status::Ok;
  std::string message;
  codec_ = OpenTiffCodec(file_, &status, &message, std::move(options));
}

FileOpenedAhead::~FileOpenedAhead() {
  codec_.reset();
  if (current == this) current = nullptr;
  ImageLibraryShutdown();
}

CodecOpener OpenerWithFileAhead(CodecList codecs) {
  return [codecs = std::move(codecs)](const std::string& path, Status* status,
                                      std::string* message) -> std::unique_ptr<ImageCodec> {
    if (current != nullptr && current->file_ && path == current->path_) {
      // Taking file_ out means every later open of the same path goes through OpenWithCodecs.
      const std::shared_ptr<const ReadableFile> file = std::exchange(current->file_, nullptr);
      if (current->codec_) {
        *status = Status::Ok;
        return std::move(current->codec_);
      }
      // There is no codec made ahead, so the already open file is offered to the whole list
      // instead of the path being opened again.
      return OpenFileWithCodecs(file, codecs, status, message);
    }
    return OpenWithCodecs(path, codecs, status, message);
  };
}

}  // namespace tavik
