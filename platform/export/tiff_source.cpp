#include "platform/export/tiff_source.h"

#include <limits>

#include "platform/image/file_access.h"
#include "platform/tiff/tiff_chain.h"

namespace tavik {
namespace {

// No single libtiff allocation of an export passes this: strips are read by
// the export itself, and libtiff decodes one strip or tile at a time.
constexpr std::uint64_t kMaxLibtiffAllocation = std::uint64_t{512} << 20;
constexpr std::uint32_t kMaxPages = std::numeric_limits<std::uint32_t>::max();

}  // namespace

TiffSource::TiffSource(std::unique_ptr<TiffHandle> handle, std::vector<std::uint64_t> offsets)
    : handle_(std::move(handle)), offsets_(std::move(offsets)) {}

std::unique_ptr<TiffSource> TiffSource::Open(const std::string& path, Status* status) {
  ReadableFile file;
  *status = OpenReadableFile(path, &file);
  if (*status != Status::Ok) return nullptr;
  auto shared = std::make_shared<const ReadableFile>(std::move(file));
  DirectoryOffsets chain = WalkDirectoryChain(*shared, kMaxPages);
  std::string error;
  auto handle = TiffHandle::Open(shared, kMaxLibtiffAllocation, status, &error);
  if (!handle) return nullptr;
  if (chain.offsets.empty()) {
    *status = Status::Damaged;
    return nullptr;
  }
  return std::unique_ptr<TiffSource>(new TiffSource(std::move(handle), std::move(chain.offsets)));
}

bool TiffSource::GoToPage(std::uint32_t page) {
  return page < offsets_.size() && handle_->GoToDirectory(offsets_[page]);
}

std::uint64_t TiffSource::StoredSize(std::uint32_t block) const {
  int error = 0;
  const std::uint64_t size = TIFFGetStrileByteCountWithErr(tif(), block, &error);
  return error != 0 ? 0 : size;
}

std::int64_t TiffSource::ReadStoredPart(std::uint32_t block, std::uint64_t offset, void* out,
                                        std::size_t size) const {
  int error = 0;
  const std::uint64_t start = TIFFGetStrileOffsetWithErr(tif(), block, &error);
  if (error != 0 || start == 0) return -1;
  return handle_->file().ReadAt(start + offset, out, size);
}

bool TiffSource::ReadStored(std::uint32_t block, std::span<std::uint8_t>* bytes) {
  const std::uint64_t size = StoredSize(block);
  *bytes = {};
  if (size == 0) return false;
  // A count no file could hold is damage, not a size to allocate.
  const auto fileSize = static_cast<std::uint64_t>(handle_->file().Stamp().size);
  const auto want = static_cast<std::size_t>(std::min(size, fileSize));
  if (want > capacity_) {
    buffer_.reset(new std::uint8_t[want]);
    capacity_ = want;
  }
  const std::int64_t got = ReadStoredPart(block, 0, buffer_.get(), want);
  *bytes = {buffer_.get(), got > 0 ? static_cast<std::size_t>(got) : 0};
  return bytes->size() == size;
}

}  // namespace tavik
