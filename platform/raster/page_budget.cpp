#include "platform/raster/page_budget.h"

#include <cerrno>
#include <cstdlib>

namespace tavik {

namespace {

// Whole mebibytes from environment variable `name` in bytes, at most
// kMaxPageBudgetBytes; `fallback` when it is unset or not a positive number.
std::uint64_t MegabytesFromEnvironment(const char* name, std::uint64_t fallback) {
  const char* text = std::getenv(name);
  if (text == nullptr || *text == '\0') return fallback;
  char* end = nullptr;
  errno = 0;
  const unsigned long long megabytes = std::strtoull(text, &end, 10);
  // A sign, trailing text, zero or a number too long to read is ignored.
  if (errno != 0 || *end != '\0' || *text == '-' || *text == '+' || megabytes == 0) {
    return fallback;
  }
  if (megabytes > (kMaxPageBudgetBytes >> 20)) return kMaxPageBudgetBytes;
  return static_cast<std::uint64_t>(megabytes) << 20;
}

}  // namespace

std::uint64_t PageBudgetBytes() {
  return MegabytesFromEnvironment("TAVIKVIEW_MAX_PAGE_MB", kDefaultPageBudgetBytes);
}

std::uint64_t TiledPageThresholdBytes() {
  return MegabytesFromEnvironment("TAVIKVIEW_TILED_PAGE_MB", kDefaultTiledPageBytes);
}

std::uint64_t StripPageThresholdBytes() {
  return MegabytesFromEnvironment("TAVIKVIEW_STRIP_PAGE_MB", kDefaultStripPageBytes);
}

std::optional<std::uint64_t> PageBytes(PixelFormat format, std::uint32_t width,
                                       std::uint32_t height) {
  const std::uint64_t stride = RowBytes(format, width);
  std::uint64_t total = 0;
  if (__builtin_mul_overflow(stride, std::uint64_t{height}, &total)) return std::nullopt;
  return total;
}

}  // namespace tavik
