/*
 * Opens the source TIFF once, walks its directory chain for each page's directory offset, and
 * keeps a libtiff handle over the same shared file. GoToPage makes a page libtiff's current
 * directory, Blocks lists where that page's strips or tiles lie, and the read calls fetch those
 * bytes straight from the file, bounded by the size it had when opened. ReadStored fills a buffer
 * owned by the source and reused from call to call.
 */
#include "platform/export/tiff_source.h"

#include <algorithm>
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

// A negative size is clamped to 0, so that every read below comes back short.
TiffSource::TiffSource(std::unique_ptr<TiffHandle> handle, std::vector<std::uint64_t> offsets)
    : handle_(std::move(handle)),
      offsets_(std::move(offsets)),
      fileSize_(
          static_cast<std::uint64_t>(std::max<std::int64_t>(handle_->file().Stamp().size, 0))) {}

std::unique_ptr<TiffSource> TiffSource::Open(const std::string& path, Status* status) {
  ReadableFile file;
  *status = OpenReadableFile(path, &file);
  if (*status != Status::Ok) return nullptr;
  auto shared = std::make_shared<const ReadableFile>(std::move(file));
  DirectoryOffsets chain = WalkDirectoryChain(*shared, kMaxPages);
  std::string error;
  auto handle = TiffHandle::Open(shared, kMaxLibtiffAllocation, status, &error);
  if (!handle) return nullptr;
  // The handle is opened first, so a file libtiff rejects reports libtiff's status; only a file it
  // accepts but whose chain holds no directory is Damaged.
  if (chain.offsets.empty()) {
    *status = Status::Damaged;
    return nullptr;
  }
  return std::unique_ptr<TiffSource>(new TiffSource(std::move(handle), std::move(chain.offsets)));
}

bool TiffSource::GoToPage(std::uint32_t page) {
  // Only a step to the page right after the current one follows the chain; any other page, the
  // first call included, goes by its offset. Resetting first leaves no current page when the move
  // fails.
  const bool next = current_ && *current_ + 1 == page;
  current_.reset();
  if (page >= offsets_.size()) return false;
  if (!(next ? handle_->GoToNextDirectory(offsets_[page]) : handle_->GoToDirectory(offsets_[page])))
    return false;
  current_ = page;
  return true;
}

std::vector<StoredBlock> TiffSource::Blocks() const {
  TIFF* t = tif();
  const std::uint32_t count = TIFFIsTiled(t) ? TIFFNumberOfTiles(t) : TIFFNumberOfStrips(t);
  std::vector<StoredBlock> blocks(count);
  for (std::uint32_t b = 0; b < count; ++b) {
    int error = 0;
    blocks[b].offset = TIFFGetStrileOffsetWithErr(t, b, &error);
    blocks[b].size = error == 0 ? TIFFGetStrileByteCountWithErr(t, b, &error) : 0;
    // A block whose offset or byte count libtiff cannot give becomes {0, 0}, which the reads treat
    // as having no place.
    if (error != 0) blocks[b] = {};
  }
  return blocks;
}

std::int64_t TiffSource::ReadStoredPart(const StoredBlock& block, std::uint64_t offset, void* out,
                                        std::size_t size) const {
  // No place gives -1, and an offset at or past the block's end reads nothing and gives 0;
  // otherwise at most what is left of the block is asked for.
  if (block.offset == 0 || offset >= block.size) return block.offset == 0 ? -1 : 0;
  return handle_->file().ReadAt(block.offset + offset, out,
                                std::min<std::uint64_t>(size, block.size - offset));
}

FileBytes TiffSource::StoredBytes(const StoredBlock& block) const {
  if (block.offset == 0 || block.size == 0 || block.offset > fileSize_ ||
      block.size > fileSize_ - block.offset) {
    return {};
  }
  return {handle_->file().fd(), block.offset, block.size};
}

bool TiffSource::AppendStored(const StoredBlock& block, std::vector<std::uint8_t>* out) const {
  if (block.size == 0) return false;
  // Cut to the file size for the same reason as in ReadStored.
  const auto want = static_cast<std::size_t>(std::min(block.size, fileSize_));
  const std::size_t before = out->size();
  out->resize(before + want);
  const std::int64_t got = ReadStoredPart(block, 0, out->data() + before, want);
  // A block of 1000 bytes of which the file yields 600 grows *out by 600 and returns false.
  out->resize(before + (got > 0 ? static_cast<std::size_t>(got) : 0));
  return out->size() - before == block.size;
}

bool TiffSource::ReadStored(const StoredBlock& block, std::span<std::uint8_t>* bytes) {
  *bytes = {};
  if (block.size == 0) return false;
  // A count no file could hold is damage, not a size to allocate.
  const auto want = static_cast<std::size_t>(std::min(block.size, fileSize_));
  if (want > capacity_) {
    // Grown by half again at least: pages' blocks differ a little in size, and
    // a buffer made anew for each larger one is fresh memory each time.
    const std::size_t grown =
        std::min(std::max(want, capacity_ + capacity_ / 2), static_cast<std::size_t>(fileSize_));
    buffer_.reset(new std::uint8_t[grown]);
    capacity_ = grown;
  }
  const std::int64_t got = ReadStoredPart(block, 0, buffer_.get(), want);
  *bytes = {buffer_.get(), got > 0 ? static_cast<std::size_t>(got) : 0};
  return bytes->size() == block.size;
}

}  // namespace tavik
