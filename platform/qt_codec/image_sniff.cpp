/*
 * Matches a file's first bytes against fixed signatures in a set order and returns the first
 * format that fits. The weak ICO and BMP signatures need extra header checks before they count.
 * The file also reads the screen size a GIF declares, and maps each format to the name of Qt's
 * reader for it.
 */
#include "platform/qt_codec/image_sniff.h"

#include <algorithm>
#include <array>

namespace tavik {
namespace {

// True only when `head` holds all N bytes from `offset` on and they equal `magic`. The size test
// comes first and && stops there, so a short head never reaches subspan.
template <std::size_t N>
bool StartsWith(std::span<const std::uint8_t> head, const std::array<std::uint8_t, N>& magic,
                std::size_t offset = 0) {
  return head.size() >= offset + N &&
         std::equal(magic.begin(), magic.end(), head.subspan(offset).begin());
}

constexpr std::array<std::uint8_t, 8> kPng{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
constexpr std::array<std::uint8_t, 3> kJpeg{0xFF, 0xD8, 0xFF};
constexpr std::array<std::uint8_t, 2> kBmp{'B', 'M'};
constexpr std::array<std::uint8_t, 6> kGif87{'G', 'I', 'F', '8', '7', 'a'};
constexpr std::array<std::uint8_t, 6> kGif89{'G', 'I', 'F', '8', '9', 'a'};
constexpr std::array<std::uint8_t, 4> kRiff{'R', 'I', 'F', 'F'};
constexpr std::array<std::uint8_t, 4> kWebP{'W', 'E', 'B', 'P'};
// Reserved 0, type 1 (icon); a cursor (type 2) is not an image to view.
constexpr std::array<std::uint8_t, 4> kIco{0x00, 0x00, 0x01, 0x00};

}  // namespace

SniffedFormat SniffImageFormat(std::span<const std::uint8_t> head) {
  if (StartsWith(head, kPng)) return SniffedFormat::Png;
  if (StartsWith(head, kJpeg)) return SniffedFormat::Jpeg;
  if (StartsWith(head, kGif87) || StartsWith(head, kGif89)) return SniffedFormat::Gif;
  // RIFF at 0 and WEBP at 8 need 12 bytes, which is kSniffBytes.
  if (StartsWith(head, kRiff) && StartsWith(head, kWebP, 8)) return SniffedFormat::WebP;
  // An icon directory must list at least one image.
  if (StartsWith(head, kIco) && head.size() >= 6 && (head[4] | head[5]) != 0)
    return SniffedFormat::Ico;
  // "BM" alone is weak; the header's reserved words must be 0 as well.
  if (StartsWith(head, kBmp) && head.size() >= 10 &&
      std::all_of(head.begin() + 6, head.begin() + 10, [](std::uint8_t b) { return b == 0; }))
    return SniffedFormat::Bmp;
  return SniffedFormat::None;
}

ScreenSize GifScreenSize(std::span<const std::uint8_t> head) {
  // Width is bytes 6-7 and height 8-9, low byte first: 0x40 0x01 gives 320. A head shorter than 10
  // bytes gives 0 x 0.
  if (head.size() < 10) return {};
  return {static_cast<std::uint16_t>(head[6] | (head[7] << 8)),
          static_cast<std::uint16_t>(head[8] | (head[9] << 8))};
}

const char* QtFormatName(SniffedFormat format) {
  switch (format) {
    case SniffedFormat::None:
      return nullptr;
    case SniffedFormat::Png:
      return "png";
    case SniffedFormat::Jpeg:
      return "jpeg";
    case SniffedFormat::Bmp:
      return "bmp";
    case SniffedFormat::Gif:
      return "gif";
    case SniffedFormat::WebP:
      return "webp";
    case SniffedFormat::Ico:
      return "ico";
  }
  // Reached only for a value outside the listed enumerators.
  return nullptr;
}

}  // namespace tavik
