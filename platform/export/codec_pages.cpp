/*
 * Opens the image through the opener on the first Count or Page call. It then keeps either the
 * image or a one-line failure. Page selects a frame of the first frame dimension only.
 */
#include "platform/export/codec_pages.h"

#include "platform/image/problem_text.h"

namespace tavik {

CodecPages::CodecPages(CodecOpener opener, std::string path)
    : opener_(std::move(opener)), path_(std::move(path)) {}

Image* CodecPages::Opened() {
  // tried_ makes a failed open final: later calls return null without opening the path again.
  if (!tried_) {
    tried_ = true;
    image_ = Image::Create(opener_);
    const Status status = image_ ? image_->Open(path_) : Status::OutOfMemory;
    if (status != Status::Ok) {
      std::optional<ImageProblem> problem = image_ ? image_->TakeProblem() : std::nullopt;
      // The codec's own problem text is preferred. When there is none, or when Create gave no
      // image (treated as OutOfMemory), the generic text for the status is used.
      failure_ = problem ? problem->message : FileProblemText(path_, status);
      image_.reset();
    }
  }
  return image_.get();
}

std::uint32_t CodecPages::Count() {
  Image* image = Opened();
  FrameDimensionId dimension{};
  std::uint32_t count = 0;
  if (image == nullptr || image->GetFrameDimensionsList(&dimension, 1) != Status::Ok ||
      image->GetFrameCount(dimension, &count) != Status::Ok) {
    return 0;
  }
  return count;
}

Image* CodecPages::Page(std::uint32_t page, FrameInfo* info) {
  Image* image = Opened();
  FrameDimensionId dimension{};
  if (image == nullptr || image->GetFrameDimensionsList(&dimension, 1) != Status::Ok ||
      image->SelectActiveFrame(dimension, page) != Status::Ok ||
      image->GetFrameInfo(info) != Status::Ok) {
    return nullptr;
  }
  return image;
}

bool CodecPages::TakeProblems() {
  bool any = false;
  while (image_ && image_->TakeProblem()) any = true;
  return any;
}

}  // namespace tavik
