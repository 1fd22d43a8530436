/*
 * Wraps whichever codec the opener returns for a file and forwards every query to it, keeping the
 * opener, the codec and Open's own failures in a State held behind a pointer. Each query checks
 * its output pointer first, then whether a codec is held, and writes the output only after the
 * codec has answered with Ok. Open drops any codec already held before asking the opener again.
 * TakeProblem hands out Open's queued failures before any the codec holds.
 */
#include "platform/image/image.h"

#include <new>

#include "platform/image/image_codec.h"

namespace tavik {

// The opener outlives each Open, so one Image can open file after file; only the codec is
// replaced.
struct Image::State {
  CodecOpener opener;                 // finds the decoder for a file
  std::unique_ptr<ImageCodec> codec;  // null while no image is held
  ProblemQueue openProblems;          // problems found by Open, not yet taken
};

Image::Image(CodecOpener opener) : state_(std::make_unique<State>()) {
  state_->opener = std::move(opener);
}
Image::~Image() = default;

// A failure of new or of make_unique for the State surfaces as bad_alloc and becomes a null
// result.
std::unique_ptr<Image> Image::Create(CodecOpener opener) noexcept {
  try {
    return std::unique_ptr<Image>(new Image(std::move(opener)));
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

Status Image::Open(const std::string& path) {
  // Dropped first, so a failed Open leaves HasImage false rather than the previous file still
  // open.
  state_->codec.reset();
  // Stays UnknownFormat when no opener is set, so that case fails with UnknownFormat.
  Status status = Status::UnknownFormat;
  std::string message;
  if (state_->opener) state_->codec = state_->opener(path, &status, &message);
  if (!state_->codec) {
    // An opener that returns null yet reports Ok still fails; Ok is never returned without a
    // codec.
    if (status == Status::Ok) status = Status::UnknownFormat;
    state_->openProblems.Add({status, message});
    return status;
  }
  return Status::Ok;
}

bool Image::HasImage() const {
  return state_->codec != nullptr;
}

Status Image::GetFrameDimensionsCount(std::uint32_t* count) const {
  if (count == nullptr) return Status::InvalidParameter;
  if (!state_->codec) return Status::NoImage;
  *count = static_cast<std::uint32_t>(state_->codec->Dimensions().size());
  return Status::Ok;
}

Status Image::GetFrameDimensionsList(FrameDimensionId* ids, std::uint32_t count) const {
  if (ids == nullptr) return Status::InvalidParameter;
  if (!state_->codec) return Status::NoImage;
  const auto& dims = state_->codec->Dimensions();
  // A smaller count is allowed and copies a prefix: with two dimensions held, count 1 writes only
  // the first.
  if (count > dims.size()) return Status::InvalidParameter;
  for (std::uint32_t i = 0; i < count; ++i) ids[i] = dims[i];
  return Status::Ok;
}

Status Image::GetFrameCount(const FrameDimensionId& dimension, std::uint32_t* count) const {
  if (count == nullptr) return Status::InvalidParameter;
  if (!state_->codec) return Status::NoImage;
  // Only a dimension the codec lists is passed on to FrameCount; any other gives InvalidParameter.
  for (const auto& d : state_->codec->Dimensions()) {
    if (d == dimension) {
      *count = state_->codec->FrameCount(dimension);
      return Status::Ok;
    }
  }
  return Status::InvalidParameter;
}

Status Image::SelectActiveFrame(const FrameDimensionId& dimension, std::uint32_t index) {
  if (!state_->codec) return Status::NoImage;
  return state_->codec->SelectFrame(dimension, index);
}

Status Image::GetFrameInfo(FrameInfo* info) const {
  if (info == nullptr) return Status::InvalidParameter;
  if (!state_->codec) return Status::NoImage;
  // Read into a local, so *info keeps the caller's preset when the codec fails.
  FrameInfo read;
  const Status status = state_->codec->ActiveFrameInfo(&read);
  if (status != Status::Ok) return status;
  *info = read;
  return Status::Ok;
}

Status Image::DrawScaled(Framebuffer& target, std::int32_t x, std::int32_t y, std::int32_t width,
                         std::int32_t height) {
  if (!state_->codec) return Status::NoImage;
  return state_->codec->DrawScaled(target, x, y, width, height);
}

std::optional<ImageProblem> Image::TakeProblem() {
  // Open's failures come out before anything the codec queued.
  if (auto problem = state_->openProblems.Take()) return problem;
  if (state_->codec) return state_->codec->TakeProblem();
  return std::nullopt;
}

bool Image::ActivePagePending() const {
  return state_->codec && state_->codec->ActivePagePending();
}

}  // namespace tavik
