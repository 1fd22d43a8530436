// Deterministic synthetic page content for the benchmark corpus: text-like
// bilevel pages and photo-like colour and grey pages. Content matters for the
// figures: a blank page compresses to nothing and decodes in no time, so the
// pages carry text strokes (bilevel) or gradients plus noise (photos) that give
// each codec a realistic amount of work.
#pragma once

#include <cstdint>
#include <vector>

namespace tavik::bench {

// xorshift64*: fast, reproducible noise; not for anything but test content.
class Noise {
 public:
  explicit Noise(std::uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 1) {}
  std::uint32_t Next() {
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    return static_cast<std::uint32_t>((state_ * 0x2545F4914F6CDD1Dull) >> 32);
  }
  // Uniform in [0, n).
  std::uint32_t Below(std::uint32_t n) { return n == 0 ? 0 : Next() % n; }

 private:
  std::uint64_t state_;
};

// A page of 1-byte pixels, 1 for ink, 0 for paper.
struct InkPage {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::vector<std::uint8_t> ink;  // width * height
};

// Lays out paragraphs of glyph-like shapes with a heading, as a scanned letter
// or report at `xDpi` x `yDpi` looks (a 10-point face; fax pages get the same
// text squeezed to their vertical resolution).
InkPage TextPage(std::uint32_t width, std::uint32_t height, float xDpi, float yDpi,
                 std::uint64_t seed);

// Photo-like colour: smooth gradients and broad waves with per-pixel noise.
// (x, y) are page coordinates, so tiles written one at a time join up.
class PhotoField {
 public:
  PhotoField(std::uint32_t width, std::uint32_t height, std::uint64_t seed);
  // Writes `count` RGB pixels of row y starting at x0 into out (3 bytes each).
  void RgbRow(std::uint32_t y, std::uint32_t x0, std::uint32_t count, std::uint8_t* out,
              Noise& noise) const;
  // Writes `count` 16-bit grey pixels of row y starting at x0.
  void Gray16Row(std::uint32_t y, std::uint32_t x0, std::uint32_t count, std::uint16_t* out,
                 Noise& noise) const;

 private:
  std::uint32_t width_;
  std::uint32_t height_;
  std::vector<std::int32_t> colWave_;  // per column, -64..64
  std::vector<std::int32_t> rowWave_;  // per row, -64..64
};

}  // namespace tavik::bench
