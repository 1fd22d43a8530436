#include "tests/formats/gif_writer.h"

#include <fstream>

namespace tavik::testing {
namespace {

constexpr std::uint8_t kMinCodeSize = 7;  // 128 colours: literals 0..127
constexpr std::uint8_t kClearCode = 128;
constexpr std::uint8_t kEndCode = 129;
// Each literal after the first since a clear adds a table entry; with entries from
// 130, the table reaches 256 (where codes would widen to 9 bits) after 126 of them.
constexpr int kLiteralsPerClear = 100;
constexpr std::size_t kPaletteEntries = 128;

void Put16(std::vector<std::uint8_t>& out, std::uint16_t value) {
  out.push_back(static_cast<std::uint8_t>(value & 0xFF));
  out.push_back(static_cast<std::uint8_t>(value >> 8));
}

// 8-bit codes pack into one byte each; the data goes out in sub-blocks of up to 255.
void PutImageData(std::vector<std::uint8_t>& out, const std::vector<std::uint8_t>& indices) {
  std::vector<std::uint8_t> codes;
  codes.push_back(kClearCode);
  int sinceClear = 0;
  for (std::uint8_t index : indices) {
    if (sinceClear == kLiteralsPerClear) {
      codes.push_back(kClearCode);
      sinceClear = 0;
    }
    codes.push_back(index);
    ++sinceClear;
  }
  codes.push_back(kEndCode);
  out.push_back(kMinCodeSize);
  for (std::size_t at = 0; at < codes.size(); at += 255) {
    const std::size_t n = std::min<std::size_t>(255, codes.size() - at);
    out.push_back(static_cast<std::uint8_t>(n));
    out.insert(out.end(), codes.begin() + static_cast<std::ptrdiff_t>(at),
               codes.begin() + static_cast<std::ptrdiff_t>(at + n));
  }
  out.push_back(0);
}

}  // namespace

std::vector<std::uint8_t> EncodeGif(const GifSpec& animation) {
  std::vector<std::uint8_t> out{'G', 'I', 'F', '8', '9', 'a'};
  Put16(out, animation.screenWidth);
  Put16(out, animation.screenHeight);
  out.push_back(0xF6);  // global colour table of 2^(6+1) = 128 entries, 8-bit colour
  out.push_back(0);     // background colour index
  out.push_back(0);     // no aspect ratio
  for (std::size_t i = 0; i < kPaletteEntries; ++i) {
    const std::uint32_t rgb = i < animation.palette.size() ? animation.palette[i] : 0;
    out.push_back(static_cast<std::uint8_t>(rgb >> 16));
    out.push_back(static_cast<std::uint8_t>(rgb >> 8));
    out.push_back(static_cast<std::uint8_t>(rgb));
  }
  // Loop forever, as animations usually do.
  const std::uint8_t loop[] = {0x21, 0xFF, 0x0B, 'N', 'E',  'T',  'S',  'C',  'A', 'P',
                               'E',  '2',  '.',  '0', 0x03, 0x01, 0x00, 0x00, 0x00};
  out.insert(out.end(), std::begin(loop), std::end(loop));
  for (const GifFrame& frame : animation.frames) {
    // Graphic control: keep the previous frame under this one, no transparency.
    out.insert(out.end(), {0x21, 0xF9, 0x04, 0x04});
    Put16(out, frame.delayCentiseconds);
    out.insert(out.end(), {0x00, 0x00});
    out.push_back(0x2C);
    Put16(out, frame.left);
    Put16(out, frame.top);
    Put16(out, frame.width);
    Put16(out, frame.height);
    out.push_back(0);  // no local colour table, not interlaced
    PutImageData(out, frame.indices);
  }
  out.push_back(0x3B);
  return out;
}

bool WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(file);
}

}  // namespace tavik::testing
