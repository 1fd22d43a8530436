// The file a program is about to show, opened before the program has anything
// to show it in, so that page 1 is decoded on the TIFF codec's background
// decoder in the meantime (the viewer opens its file before the toolkit
// connects to the display and builds the window). The codec opened ahead goes
// to the first OpenImageFileOrAhead of the same path; every other open is
// OpenImageFile's.
//
// Only a TIFF file is opened ahead, and only where a second core can decode
// it: a file that is missing, unreadable, not a TIFF file or damaged is left
// to the usual open, which reports it as it always does. Whatever is shown,
// and every problem reported, is the same as without the open ahead.
#pragma once

#include <memory>
#include <string>

#include "platform/image/image_codec.h"
#include "platform/image/status.h"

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
  friend std::unique_ptr<ImageCodec> OpenImageFileOrAhead(const std::string& path, Status* status,
                                                          std::string* message);
  std::string path_;
  std::unique_ptr<ImageCodec> codec_;  // until taken
};

// The codec opener of a program that may have opened its file ahead: the codec
// of the FileOpenedAhead that exists, the first time its path is opened;
// otherwise OpenImageFile.
std::unique_ptr<ImageCodec> OpenImageFileOrAhead(const std::string& path, Status* status,
                                                 std::string* message);

}  // namespace tavik
