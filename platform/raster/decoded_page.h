// A decoded page in the smallest form that holds it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

namespace tavik {

enum class PixelFormat {
  Bilevel,  // 1 bit per pixel, most significant bit first; 1 is white, 0 is black
  Gray8,    // 8-bit grey, 0 is black
  Rgb32,    // 0xFFRRGGBB words, opaque
  Argb32,   // 0xAARRGGBB words, premultiplied alpha
};

// Allocates like std::allocator, but a vector sized by resize() leaves its new
// bytes unset: a page's rows are written right after its buffer is sized, and
// filling them first would only be overwritten. assign() still fills.
template <typename T>
struct UnsetAllocator : std::allocator<T> {
  UnsetAllocator() = default;
  template <typename U>
  UnsetAllocator(const UnsetAllocator<U>&) noexcept {}
  template <typename U>
  void construct(U* at) noexcept(std::is_nothrow_default_constructible_v<U>) {
    ::new (static_cast<void*>(at)) U;
  }
  template <typename U, typename... Args>
  void construct(U* at, Args&&... args) {
    ::new (static_cast<void*>(at)) U(std::forward<Args>(args)...);
  }
};

using PixelBytes = std::vector<std::uint8_t, UnsetAllocator<std::uint8_t>>;

struct DecodedPage {
  PixelFormat format = PixelFormat::Rgb32;
  std::uint32_t width = 0;   // page pixels
  std::uint32_t height = 0;  // page pixels
  std::size_t stride = 0;    // bytes from one row to the next
  PixelBytes bytes;          // every row written once sized: see UnsetAllocator

  const std::uint8_t* row(std::uint32_t y) const { return bytes.data() + y * stride; }
  std::uint8_t* row(std::uint32_t y) { return bytes.data() + y * stride; }
};

static_assert(sizeof(std::size_t) >= 8, "page sizes are counted in 64 bits");

// Bytes one pixel of `format` takes; a bilevel pixel is one bit, counted here
// as the one byte it unpacks to.
constexpr std::size_t BytesPerPixel(PixelFormat format) {
  return format == PixelFormat::Rgb32 || format == PixelFormat::Argb32 ? 4 : 1;
}

// Channel values per pixel when unpacked to bytes: one grey value for bilevel
// and grey pages, four (blue, green, red, alpha in memory order) for the
// 32-bit formats.
constexpr std::size_t UnpackedChannels(PixelFormat format) {
  return BytesPerPixel(format);
}

// Bytes that one row of `width` pixels of `format` needs, without padding.
constexpr std::size_t RowBytes(PixelFormat format, std::uint32_t width) {
  return format == PixelFormat::Bilevel ? (std::size_t{width} + 7) / 8
                                        : std::size_t{width} * BytesPerPixel(format);
}

// A page of `format` whose pixels all show white (an Argb32 page is transparent,
// which shows white), with rows of RowBytes. Throws std::bad_alloc when the
// bytes cannot be had; callers check the size against their budget first.
inline DecodedPage WhitePage(PixelFormat format, std::uint32_t width, std::uint32_t height) {
  DecodedPage page;
  page.format = format;
  page.width = width;
  page.height = height;
  page.stride = RowBytes(format, width);
  page.bytes.assign(page.stride * height, format == PixelFormat::Argb32 ? 0x00 : 0xFF);
  return page;
}

// The buffer holds every row the page claims; only such a page may be read.
inline bool HoldsAllRows(const DecodedPage& page) {
  if (page.width == 0 || page.height == 0) return false;
  if (page.stride < RowBytes(page.format, page.width)) return false;
  return page.bytes.size() / page.stride >= page.height;
}

}  // namespace tavik
