// The source opened through the viewer's codecs, for the pages an export
// draws rather than copies: PNG, and what PDF and TIFF cannot take as stored.
// Opened on first use, once.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/image/image.h"

namespace tavik {

class CodecPages {
 public:
  CodecPages(CodecOpener opener, std::string path);

  // The file's page count; 0 when it cannot be opened (see failure()).
  std::uint32_t Count();
  // The image with page `page` (from 0) active and its facts in *info; null
  // when the file or the page cannot be had.
  Image* Page(std::uint32_t page, FrameInfo* info);
  // Whether the codec met a problem since last asked: the page drawn was not
  // read in full.
  bool TakeProblems();
  // Why the file could not be opened, one line.
  const std::string& failure() const { return failure_; }

 private:
  Image* Opened();

  CodecOpener opener_;
  std::string path_;
  std::unique_ptr<Image> image_;
  bool tried_ = false;
  std::string failure_;
};

}  // namespace tavik
