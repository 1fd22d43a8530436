// How much memory one decoded page may take. The default suits every page a
// desktop user meets; TAVIKVIEW_MAX_PAGE_MB (whole mebibytes) raises or lowers
// it, since the application keeps no settings of its own.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/raster/decoded_page.h"

namespace tavik {

inline constexpr std::uint64_t kDefaultPageBudgetBytes = std::uint64_t{1} << 30;  // 1 GiB
// Larger settings are taken as this (16 TiB), which keeps every size computed
// from the budget far from 64-bit overflow.
inline constexpr std::uint64_t kMaxPageBudgetBytes = std::uint64_t{1} << 44;

// The budget in bytes: TAVIKVIEW_MAX_PAGE_MB when it holds a positive whole
// number (at most kMaxPageBudgetBytes), otherwise the default.
std::uint64_t PageBudgetBytes();

// A tiled page whose decoded pixels would pass this many bytes is not decoded
// whole: it is drawn from the tiles each view needs (see BlockPage).
// TAVIKVIEW_TILED_PAGE_MB (whole mebibytes) overrides it.
inline constexpr std::uint64_t kDefaultTiledPageBytes = std::uint64_t{256} << 20;  // 256 MiB

// The threshold in bytes: TAVIKVIEW_TILED_PAGE_MB when it holds a positive whole
// number, otherwise the default.
std::uint64_t TiledPageThresholdBytes();

// Pages stored in strips whose decoded pixels pass this are drawn from their
// strips, a band at a time at the level each view needs, never held whole (see
// BlockPage): a photo's first paint then touches a fraction of its pixels.
// TAVIKVIEW_STRIP_PAGE_MB (whole mebibytes) overrides it.
inline constexpr std::uint64_t kDefaultStripPageBytes = std::uint64_t{16} << 20;  // 16 MiB

// The threshold in bytes: TAVIKVIEW_STRIP_PAGE_MB when it holds a positive whole
// number of mebibytes, else kDefaultStripPageBytes.
std::uint64_t StripPageThresholdBytes();

// Bytes of a whole page of `width` x `height` pixels in `format` (rows of
// RowBytes); nullopt when the count does not fit in 64 bits.
std::optional<std::uint64_t> PageBytes(PixelFormat format, std::uint32_t width,
                                       std::uint32_t height);

}  // namespace tavik
