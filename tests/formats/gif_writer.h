// Writes small animated GIF files byte by byte: Qt's image writers cannot write
// GIF, and a hand-built file lets a test state exactly what each frame holds.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tavik::testing {

// One frame: a rectangle of the logical screen, filled with colour indices.
struct GifFrame {
  std::uint16_t left = 0;
  std::uint16_t top = 0;
  std::uint16_t width = 0;
  std::uint16_t height = 0;
  std::vector<std::uint8_t> indices;  // width * height entries, each below the palette size
  std::uint16_t delayCentiseconds = 10;
};

struct GifSpec {
  std::uint16_t screenWidth = 0;
  std::uint16_t screenHeight = 0;
  std::vector<std::uint32_t> palette;  // 0xRRGGBB; at most 128 colours
  std::vector<GifFrame> frames;
};

// The bytes of the file. Pixels are coded with 8-bit LZW codes and a clear code
// often enough that the code width never grows: valid, uncompressed, simple.
std::vector<std::uint8_t> EncodeGif(const GifSpec& animation);

bool WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes);

}  // namespace tavik::testing
