#include "platform/tiff/tiff_page_reader.h"

#include "platform/raster/page_budget.h"
#include "platform/tiff/tiff_decode.h"

namespace tavik {
namespace {

// A thumbnailer decodes its small page whole (see DecodeTiffPage's largestDraw).
constexpr std::uint64_t kNoStripPages = ~std::uint64_t{0};

}  // namespace

std::optional<PageOutcome> DecodePageThrough(TiffHandle& handle, std::uint64_t offset,
                                             std::uint64_t budget, const std::atomic<bool>* cancel,
                                             std::uint32_t largestDraw) {
  PageOutcome outcome;
  outcome.stamp = handle.file().Stamp();
  outcome.budget = budget;
  handle.ClearError();
  PageDecodeResult result;
  if (!handle.GoToDirectory(offset)) {
    result.status = Status::Damaged;
  } else if (BlockPage::Wanted(handle.get(), TiledPageThresholdBytes(),
                               largestDraw == 0 ? StripPageThresholdBytes() : kNoStripPages,
                               budget)) {
    outcome.fromBlocks = true;
    return outcome;
  } else {
    result = DecodeTiffPage(handle.get(), budget, cancel, largestDraw);
    if (result.cancelled) return std::nullopt;
  }
  if (result.page) outcome.page.emplace(std::move(*result.page));
  outcome.status = result.status;
  // The decoder's own words only: libtiff's messages are not for the user.
  if (outcome.status != Status::Ok) outcome.detail = std::move(result.reason);
  return outcome;
}

std::unique_ptr<BlockPage> OpenBlockPage(TiffHandle& handle, std::uint64_t offset) {
  handle.ClearError();
  if (!handle.GoToDirectory(offset)) return nullptr;
  // Each worker reads through a handle of its own on the same file.
  auto openHandle = [&handle]() -> std::shared_ptr<TIFF> {
    std::shared_ptr<TiffHandle> own = handle.OpenAnother();
    if (!own) return nullptr;
    return {own, own->get()};
  };
  return BlockPage::Open(handle.get(), kTileCacheBytes, openHandle);
}

}  // namespace tavik
