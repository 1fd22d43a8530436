// Recognises the formats read through Qt by the first bytes of a file, so that
// each file goes to the one reader meant for it, whatever its name says, and no
// other reader Qt happens to have installed (TIFF among them) ever sees it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace tavik {

enum class SniffedFormat { None, Png, Jpeg, Bmp, Gif, WebP, Ico };

// Bytes enough for every signature below.
inline constexpr std::size_t kSniffBytes = 12;

// The format whose signature starts `head`; None when there is none.
SniffedFormat SniffImageFormat(std::span<const std::uint8_t> head);

// The logical screen size a GIF declares: every frame is decoded at this size,
// whatever size its own image block has. Needs the first 10 bytes.
struct ScreenSize {
  std::uint16_t width = 0;
  std::uint16_t height = 0;
};
ScreenSize GifScreenSize(std::span<const std::uint8_t> head);

// Qt's name for the reader of `format` ("png", "jpeg", ...); null for None.
const char* QtFormatName(SniffedFormat format);

}  // namespace tavik
