/*
 * Image holds at most one codec, chosen by Open, and passes frame queries, frame selection and
 * drawing on to it, answering NoImage while none is held. Open checks the file and tries the TIFF
 * codec on it, falling back to the registered codecs only when the content is not a TIFF; a test
 * factory, when one is set, replaces both. Problems found by Open are queued here and handed out
 * by TakeProblem before the codec's own.
 */
#include "platform/image.h"

#include <deque>
#include <new>

#include "platform/codec_registry.h"
#include "platform/file_access.h"
#include "platform/image_codec.h"
#include "platform/tiff_codec.h"

namespace tavik {

namespace {

Image::CodecFactory& CodecFactoryForTesting() {
  // Shared by every Image in the process; while it is empty, Open uses the real codecs.
  static Image::CodecFactory factory;
  return factory;
}

}  // namespace

struct Image::State {
  std::unique_ptr<ImageCodec> codec;  // null while no image is held
  ProblemQueue openProblems;          // problems found by Open, not yet taken
};

Image::Image() : state_(std::make_unique<State>()) {}
Image::~Image() = default;

// A failed allocation of the Image or of its State gives null instead of throwing.
std::unique_ptr<Image> Image::Create() noexcept {
  try {
    return std::unique_ptr<Image>(new Image());
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

Status Image::Open(const std::string& path) {
  // Dropped first, so a failed Open leaves no image held and HasImage false.
  state_->codec.reset();
  Status status = Status::Ok;
  std::string message;
  if (const auto& factory = CodecFactoryForTesting()) {
    state_->codec = factory(path);
    // A null codec from the test factory is UnknownFormat with an empty message.
    if (!state_->codec) status = Status::UnknownFormat;
  } else {
    // Refuse what is not a readable regular file before any decoder reads a byte.
    ReadableFile file;
    status = OpenReadableFile(path, &file);
    if (status != Status::Ok) {
      // A file that fails the check is reported with its own text and never reaches a decoder.
      state_->openProblems.Add({status, FileProblemText(path, status)});
      return status;
    }
    state_->codec = OpenTiffCodec(std::move(file), &status, &message);
    if (!state_->codec && status == Status::UnknownFormat) {
      // Not a TIFF: the other registered codecs look at the content in turn, each
      // through a fresh checked descriptor (the TIFF codec kept the first).
      std::string otherMessage;
      state_->codec = OpenRegisteredCodec(path, &status, &otherMessage);
      // The registry's message replaces the TIFF codec's only when a registered codec opened the
      // file, recognised it and failed, or the file check failed; when none recognised it, the
      // earlier message is kept.
      if (status != Status::UnknownFormat) message = std::move(otherMessage);
    }
  }
  if (!state_->codec) {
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
  // `count` may be less than the number of dimensions, in which case only the first `count` ids
  // are written.
  if (count > dims.size()) return Status::InvalidParameter;
  for (std::uint32_t i = 0; i < count; ++i) ids[i] = dims[i];
  return Status::Ok;
}

Status Image::GetFrameCount(const FrameDimensionId& dimension, std::uint32_t* count) const {
  if (count == nullptr) return Status::InvalidParameter;
  if (!state_->codec) return Status::NoImage;
  for (const auto& d : state_->codec->Dimensions()) {
    if (d == dimension) {
      *count = state_->codec->FrameCount(dimension);
      return Status::Ok;
    }
  }
  // A dimension the codec does not list is a bad parameter, not a zero count.
  return Status::InvalidParameter;
}

Status Image::SelectActiveFrame(const FrameDimensionId& dimension, std::uint32_t index) {
  if (!state_->codec) return Status::NoImage;
  return state_->codec->SelectFrame(dimension, index);
}

namespace {
template <typename T, typename Field>
Status QueryInfo(const ImageCodec* codec, T* out, Field field) {
  // `field` points at a member of FrameInfo whose type must match T; *out is written only when the
  // codec answers Ok.
  if (out == nullptr) return Status::InvalidParameter;
  if (codec == nullptr) return Status::NoImage;
  FrameInfo info;
  const Status status = codec->ActiveFrameInfo(&info);
  if (status != Status::Ok) return status;
  *out = info.*field;
  return Status::Ok;
}
}  // namespace

Status Image::GetWidth(std::uint32_t* width) const {
  return QueryInfo(state_->codec.get(), width, &FrameInfo::width);
}
Status Image::GetHeight(std::uint32_t* height) const {
  return QueryInfo(state_->codec.get(), height, &FrameInfo::height);
}
Status Image::GetHorizontalResolution(float* dpi) const {
  return QueryInfo(state_->codec.get(), dpi, &FrameInfo::xDpi);
}
Status Image::GetVerticalResolution(float* dpi) const {
  return QueryInfo(state_->codec.get(), dpi, &FrameInfo::yDpi);
}

Status Image::DrawScaled(Framebuffer& target, std::int32_t x, std::int32_t y, std::int32_t width,
                         std::int32_t height) {
  if (!state_->codec) return Status::NoImage;
  return state_->codec->DrawScaled(target, x, y, width, height);
}

std::optional<ImageProblem> Image::TakeProblem() {
  // Open's problems are drained before any of the codec's.
  if (auto problem = state_->openProblems.Take()) return problem;
  if (state_->codec) return state_->codec->TakeProblem();
  return std::nullopt;
}

bool Image::WaitForIdleForTesting(std::chrono::milliseconds limit) {
  // With no codec held there is nothing to wait for, so this is true at once.
  return !state_->codec || state_->codec->WaitForIdleForTesting(limit);
}

std::uint32_t Image::CallerThreadDecodesForTesting() const {
  return state_->codec ? state_->codec->CallerThreadDecodesForTesting() : 0;
}

void Image::AdoptCodecForTesting(std::unique_ptr<ImageCodec> codec) {
  state_->codec = std::move(codec);
}

void Image::SetCodecFactoryForTesting(CodecFactory factory) {
  CodecFactoryForTesting() = std::move(factory);
}

}  // namespace tavik
