// The file a program is about to show, opened before the program has anything
// to show it in, so that page 1 is decoded on the TIFF codec's background
// decoder in the meantime (the viewer opens its file before the toolkit
// connects to the display and builds the window). What was opened ahead goes
// to the first open of the same path through an OpenerWithFileAhead; every
// other open is the codec list's.
//
// Only a TIFF codec is made ahead, and only where a second core can decode:
// a file of another format is kept open and offered to the codec list at that
// first open, so it is still opened once; a file that is missing or unreadable
// is left to the usual open, which reports it as it always does. Whatever is
// shown, and every problem reported, is the same as without the open ahead.
#pragma once

#include <memory>
#include <string>

#include "platform/codecs/codec_list.h"
#include "platform/image/file_access.h"
#include "platform/image/image.h"
#include "platform/image/image_codec.h"

namespace tavik {

class FileOpenedAhead {
 public:
  // Starts the image layer (ImageLibraryStartup) and opens `path` ahead. One
  // at a time; made, used and destroyed on the thread that shows the file.
  explicit FileOpenedAhead(const std::string& path);
  // Drops a codec never taken (its background decode is cancelled) and shuts
  // the image layer down again.
  ~FileOpenedAhead();
  FileOpenedAhead(const FileOpenedAhead&) = delete;
  FileOpenedAhead& operator=(const FileOpenedAhead&) = delete;

 private:
  friend CodecOpener OpenerWithFileAhead(CodecList codecs);
  std::string path_;
  std::shared_ptr<const ReadableFile> file_;  // until taken; null when not opened ahead
  std::unique_ptr<ImageCodec> codec_;         // until taken; null when not a TIFF
};

// The codec opener of a program that may have opened its file ahead: the first
// time the path of the FileOpenedAhead that exists is opened, its codec, or its
// open file offered to `codecs`; otherwise OpenWithCodecs over `codecs`.
CodecOpener OpenerWithFileAhead(CodecList codecs);

}  // namespace tavik
