/*
 * Opens an image file's codec ahead of time, decoding its first page at once, so a later
 * OpenImageFileOrAhead on the same path takes that codec instead of opening the file again. A
 * file-scope pointer marks the instance whose codec may be taken.
 */
#include "platform/tiff/file_opened_ahead.h"

#include "platform/image/file_access.h"
#include "platform/tiff/image_library.h"
#include "platform/tiff/open_image_file.h"
#include "platform/tiff/page_prefetcher.h"
#include "platform/tiff/tiff_codec.h"

namespace tavik {
namespace {

FileOpenedAhead* current = nullptr;  // the one that exists, if any

}  // namespace

FileOpenedAhead::FileOpenedAhead(const std::string& path) : path_(path) {
  ImageLibraryStartup();
  // The newest instance is the one consulted; the destructor clears the pointer only if it is
  // still this one.
  current = this;
  // With one core the decode would only slow down what it is meant to overlap.
  if (!PagePrefetcher::Worthwhile()) return;
  ReadableFile file;
  if (OpenReadableFile(path, &file) != Status::Ok) return;
  TiffCodecOptions options;
  options.decodeFirstPageAtOnce = true;
  Status status = Status::Ok;
  std::string message;
  // On failure codec_ stays null and status and message are dropped; the later open then goes
  // through OpenImageFile and reports its own error.
  codec_ = OpenTiffCodec(std::move(file), &status, &message, std::move(options));
}

FileOpenedAhead::~FileOpenedAhead() {
  // The codec is released before ImageLibraryShutdown.
  codec_.reset();
  if (current == this) current = nullptr;
  ImageLibraryShutdown();
}

std::unique_ptr<ImageCodec> OpenImageFileOrAhead(const std::string& path, Status* status,
                                                 std::string* message) {
  if (current != nullptr && current->codec_ && path == current->path_) {
    *status = Status::Ok;
    // The codec is moved out, so a second request for the same path opens the file afresh.
    return std::move(current->codec_);
  }
  return OpenImageFile(path, status, message);
}

}  // namespace tavik
