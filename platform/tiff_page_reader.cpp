/*
 * Decodes one page of an open TIFF by moving the handle to the page's directory and running the
 * page decoder under a byte budget. The result is packed into a PageOutcome stamped with the
 * file's Stamp(). The handle's error record is cleared before the move, so the detail text
 * reflects this call.
 */
#include "platform/tiff_page_reader.h"

#include "platform/tiff_decode.h"

namespace tavik {
namespace {

// Jumps straight to the directory's offset: walking the chain from the start
// costs tens of milliseconds per page change in a thousand-page file.
bool GoToDirectory(TiffHandle& handle, const TiffPageLayout& layout, std::uint32_t index) {
  TIFF* tif = handle.get();
  if (TIFFSetSubDirectory(tif, layout.offset) && TIFFCurrentDirOffset(tif) == layout.offset) {
    return true;
  }
  // The failed jump may have recorded an error, and clearing it keeps that error out of the detail
  // when the walk by index then succeeds.
  handle.ClearError();
  return TIFFSetDirectory(tif, static_cast<tdir_t>(index)) != 0;
}

}  // namespace

std::optional<PageOutcome> DecodePageThrough(TiffHandle& handle, const TiffPageLayout& layout,
                                             std::uint32_t index, std::uint64_t budget,
                                             const std::atomic<bool>* cancel) {
  PageOutcome outcome;
  outcome.stamp = handle.file().Stamp();
  outcome.budget = budget;
  handle.ClearError();
  PageDecodeResult result;
  if (!GoToDirectory(handle, layout, index)) {
    result.status = Status::Damaged;
  } else {
    result = DecodeTiffPage(handle.get(), budget, cancel);
    // A cancelled decode returns no outcome at all, not a partial page.
    if (result.cancelled) return std::nullopt;
  }
  if (result.page) outcome.page.emplace(std::move(*result.page));
  outcome.status = result.status;
  if (outcome.status != Status::Ok) {
    // The decoder's own reason wins. A failed directory move has no reason, so its detail comes
    // from the handle's first recorded error.
    outcome.detail = result.reason.empty() ? handle.FirstError() : std::move(result.reason);
  }
  return outcome;
}

}  // namespace tavik
