#include "platform/tiff/tiff_handle.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cstdarg>
#include <cstdio>
#include <limits>

#include "platform/tiff/image_library.h"

namespace tavik {
namespace {

struct OptionsDeleter {
  void operator()(TIFFOpenOptions* options) const { TIFFOpenOptionsFree(options); }
};

bool StartsLikeTiff(ReadWindow& file) {
  std::array<unsigned char, 4> magic{};
  if (file.ReadAt(0, magic.data(), magic.size()) != 4) return false;
  const bool little =
      magic[0] == 'I' && magic[1] == 'I' && magic[3] == 0 && (magic[2] == 42 || magic[2] == 43);
  const bool big =
      magic[0] == 'M' && magic[1] == 'M' && magic[2] == 0 && (magic[3] == 42 || magic[3] == 43);
  return little || big;
}

}  // namespace

TiffHandle::TiffHandle(Key, std::shared_ptr<const ReadableFile> file)
    : file_(std::move(file)),
      window_(*file_, static_cast<std::uint64_t>(std::max<std::int64_t>(file_->Stamp().size, 0))) {}

TiffHandle::~TiffHandle() {
  if (tif_ != nullptr) TIFFClose(tif_);
}

bool TiffHandle::GoToDirectory(std::uint64_t offset) {
  // What the window holds may predate a rewrite of the file: a page taken up
  // again reads its directory from the file.
  window_.Forget();
  return TIFFSetSubDirectory(tif_, offset) && TIFFCurrentDirOffset(tif_) == offset;
}

bool TiffHandle::GoToNextDirectory(std::uint64_t offset) {
  window_.Forget();
  if (TIFFReadDirectory(tif_) && TIFFCurrentDirOffset(tif_) == offset) return true;
  return GoToDirectory(offset);
}

std::unique_ptr<TiffHandle> TiffHandle::Open(std::shared_ptr<const ReadableFile> file,
                                             std::uint64_t maxAllocation, Status* status,
                                             std::string* libtiffError) {
  // libtiff prints to stderr from its process-wide handlers for messages that
  // have no handle yet; a viewer has no console, so those are dropped.
  KeepLibtiffQuiet();
  libtiffError->clear();
  auto handle = std::make_unique<TiffHandle>(Key{}, std::move(file));
  // Through the window, which then serves libtiff's own read of the header.
  if (!StartsLikeTiff(handle->window_)) {
    *status = Status::UnknownFormat;
    return nullptr;
  }
  handle->maxAllocation_ = maxAllocation;
  std::unique_ptr<TIFFOpenOptions, OptionsDeleter> options(TIFFOpenOptionsAlloc());
  if (!options) {
    *status = Status::OutOfMemory;
    return nullptr;
  }
  const auto cap = std::min<std::uint64_t>(
      maxAllocation, static_cast<std::uint64_t>(std::numeric_limits<tmsize_t>::max()));
  TIFFOpenOptionsSetMaxSingleMemAlloc(options.get(), static_cast<tmsize_t>(cap));
  TIFFOpenOptionsSetErrorHandlerExtR(options.get(), &TiffHandle::OnError, handle.get());
  TIFFOpenOptionsSetWarningHandlerExtR(options.get(), &TiffHandle::OnWarning, handle.get());
  // "m": no memory map, even though Map below would refuse one anyway.
  handle->tif_ =
      TIFFClientOpenExt(handle->file_->path().c_str(), "rm", handle.get(), &TiffHandle::Read,
                        &TiffHandle::Write, &TiffHandle::Seek, &TiffHandle::Close,
                        &TiffHandle::Size, &TiffHandle::Map, &TiffHandle::Unmap, options.get());
  if (handle->tif_ == nullptr) {
    *status = Status::Damaged;
    *libtiffError = handle->firstError_;
    return nullptr;
  }
  handle->losses_.Attach(handle->tif_);
  *status = Status::Ok;
  return handle;
}

std::unique_ptr<TiffHandle> TiffHandle::OpenAnother() const {
  Status status = Status::Ok;
  std::string error;
  return Open(file_, maxAllocation_, &status, &error);
}

tmsize_t TiffHandle::Read(thandle_t self, void* buffer, tmsize_t size) {
  auto* handle = static_cast<TiffHandle*>(self);
  if (size < 0) return -1;
  const std::int64_t got =
      handle->window_.ReadAt(handle->position_, buffer, static_cast<std::size_t>(size));
  if (got < 0) return -1;
  handle->position_ += static_cast<std::uint64_t>(got);
  return static_cast<tmsize_t>(got);
}

tmsize_t TiffHandle::Write(thandle_t, void*, tmsize_t) {
  return -1;
}  // read-only

toff_t TiffHandle::Seek(thandle_t self, toff_t offset, int whence) {
  auto* handle = static_cast<TiffHandle*>(self);
  constexpr auto kFailed = static_cast<toff_t>(-1);
  // libtiff passes negative relative offsets as wrapped unsigned values.
  const auto delta = static_cast<std::int64_t>(offset);
  std::int64_t base = 0;
  switch (whence) {
    case SEEK_SET:
      if (offset > static_cast<toff_t>(std::numeric_limits<std::int64_t>::max())) return kFailed;
      base = 0;
      break;
    case SEEK_CUR:
      base = static_cast<std::int64_t>(handle->position_);
      break;
    case SEEK_END:
      base = static_cast<std::int64_t>(Size(self));
      break;
    default:
      return kFailed;
  }
  std::int64_t target = 0;
  if (__builtin_add_overflow(base, delta, &target) || target < 0) return kFailed;
  handle->position_ = static_cast<std::uint64_t>(target);
  return handle->position_;
}

int TiffHandle::Close(thandle_t) {
  return 0;
}  // the ReadableFile closes the descriptor

toff_t TiffHandle::Size(thandle_t self) {
  auto* handle = static_cast<TiffHandle*>(self);
  struct stat info {};
  if (::fstat(handle->file_->fd(), &info) != 0 || info.st_size < 0) return 0;
  return static_cast<toff_t>(info.st_size);
}

int TiffHandle::Map(thandle_t, void**, toff_t*) {
  return 0;
}
void TiffHandle::Unmap(thandle_t, void*, toff_t) {}

int TiffHandle::OnError(TIFF*, void* self, const char* module, const char* format, va_list args) {
  auto* handle = static_cast<TiffHandle*>(self);
  if (handle != nullptr) handle->losses_.NoteError();
  if (handle != nullptr && handle->firstError_.empty()) {
    std::array<char, 512> text{};
    std::vsnprintf(text.data(), text.size(), format, args);
    std::string message = text.data();
    // libtiff often names the file as the module; our problem text does already.
    if (module != nullptr && *module != '\0' && module != handle->path()) {
      message = std::string(module) + ": " + message;
    }
    // One line of valid UTF-8: messages may quote file names or carry newlines.
    message = DisplayPath(message);
    handle->firstError_ = message.empty() ? "unknown libtiff error" : message;
  }
  return 1;  // handled: nothing reaches stderr
}

int TiffHandle::OnWarning(TIFF*, void* self, const char* module, const char* format, va_list args) {
  auto* handle = static_cast<TiffHandle*>(self);
  if (handle != nullptr) {
    std::array<char, 512> text{};
    std::vsnprintf(text.data(), text.size(), format, args);
    handle->losses_.NoteWarning(module != nullptr ? module : "", text.data());
  }
  return 1;  // nothing reaches stderr
}

}  // namespace tavik
